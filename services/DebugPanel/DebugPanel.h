#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// One entry of the options object the debug panel shows: a switch, a number or an action.
struct DebugOption {
    enum class Kind { Bool, Int, Action };
    std::string name;
    Kind kind = Kind::Action;
    std::function<int()> get;      // Bool and Int (a Bool reads 0 or 1)
    std::function<void(int)> set;  // Bool and Int
    std::function<void()> invoke;  // Action
};

// Stand-in for the in-game debug panel of development builds: it holds the options object and
// applies commands as a person would through the panel ("Name=value" or "Name" for an action).
// Main thread only.
class DebugPanel {
public:
    static void Initialize(std::vector<DebugOption> options);
    static void Shutdown();
    static bool IsInitialized();

    static std::vector<std::string> OptionNames();
    static std::optional<int> Value(std::string_view name);
    // false for an unknown name, a value that is not a whole number, or an action given a value
    static bool Apply(std::string_view command);
};

}  // namespace services
