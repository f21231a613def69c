// Fuzz target of the save as the game reads it back: the input is a save's keys and values, one
// "KEY<TAB>VALUE" a line (a value that is all digits is stored as an integer, anything else as a text),
// written into a fresh store that the game then reads as it does at login: the core records and lists,
// the stage scores, the guides, the squirrel tasks, the stored stage logs and the newcomer days.
// Whatever the save holds:
// - every read ends, in a time that grows with what the save holds rather than with the numbers in it;
// - the lists read back hold no more entries than the save has keys (a count above that is cut).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/store/KeyValueStore.h"
#include "tests/fuzz/readerFuzz.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

namespace fs = std::filesystem;
using readerFuzz::require;

const fs::path& scratch() {
    return readerFuzz::scratchFolder("save");
}

bool allDigits(const std::string& s) {
    return !s.empty() && s.size() < 19 && s.find_first_not_of("0123456789-") == std::string::npos &&
           s.find('-', 1) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerFuzz::logLines().clear();
    std::error_code ec;
    fs::remove_all(scratch(), ec);
    fs::create_directories(scratch(), ec);
    const std::string path = (scratch() / "userDefault.sqlite").string();

    std::size_t keys = 0;
    {
        auto store = platform::KeyValueStore::open(path);
        require(store != nullptr);
        std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos || tab == 0) {
                continue;
            }
            const std::string key = line.substr(0, tab);
            const std::string value = line.substr(tab + 1);
            if (allDigits(value)) {
                store->setInteger(key, std::strtoll(value.c_str(), nullptr, 10));
            } else {
                store->setString(key, value);
            }
        }
        require(store->flush());
        keys = store->keys().size();
    }

    initGameDataInfo();
    GameDataInfo& d = GAME_DATA_INFO;
    {
        userDefaultData save(d);
        require(save.open(path));
        save.readUserDefault();
        save.readStageScoresInfo();
        save.getGuideInBattle();
        save.getSaveTaskStageInfo();
        const std::vector<StageLog> logs = save.storedStageLogs();
        const std::vector<FreshManTaskDay> days = save.getAllFreshManTask(7);
        require(days.size() <= 8);
        // A list entry takes at least one key of the save, besides its count.
        const std::size_t most = keys + 1;
        require(logs.size() <= most);
        require(d.stageScoresInfo_t_Change.value.size() <= most);
        require(d.friendList_rS_t.value.size() <= most);
        require(d.friendList_rCS_t.value.size() <= most);
        require(d.friendList_rT_t.value.size() <= most);
        require(d.taskStatusList_t.value.size() <= most);
        require(d.stageScoresInfo_t.value.size() <= most);
    }
    return 0;
}
