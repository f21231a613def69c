/*
 * Renders a value as text by forwarding it to modelBase::renderValue.
 */
#include "GameDiagnostics.h"

#include "framwork/mvc/modelBase.h"

namespace table {

std::string toString(const platform::Value& value) {
    return modelBase::renderValue(value);
}

}  // namespace table
