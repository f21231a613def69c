/*
 * Empty default bodies, so a system overrides just the steps it needs.
 */
#include "framwork/mvc/systemBase.h"

void systemBase::run(const platform::Value&) {}
void systemBase::stop() {}
void systemBase::init() {}
