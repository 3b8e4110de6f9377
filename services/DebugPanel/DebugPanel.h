#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace services {

// One entry of an options object the debug panel shows: a value the panel edits (a switch, a
// whole number, a choice of named values) or an operation it offers as a button.
struct DebugOption {
    enum class Kind { Bool, Int, Enum, Action };
    std::string category;     // the panel groups by it; categories show in ordinal order
    int sort = 0;             // order inside the category, ties kept in registration order
    std::string displayName;  // what the panel shows
    std::string name;         // the member name commands and notices use
    Kind kind = Kind::Action;
    std::vector<std::string> enumNames;  // Enum: the name of each value from 0
    std::function<int()> get;            // values (a Bool reads 0 or 1, an Enum its number)
    std::function<void(int)> set;        // values
    std::function<void()> invoke;        // Action
};

// Stand-in for the in-game debug panel of development builds. It holds the option containers
// and applies changes as a person would through the panel; DebugPanelOverlay draws it over the
// game. Main thread only.
class DebugPanel {
public:
    // Starts the panel (and its on-screen window when a scene can hold one). Idempotent.
    static void Initialize();
    // Ends it: the containers go and the window is destroyed.
    static void Shutdown();
    static bool IsInitialized();

    // ---- options ----
    static void AddOptionContainer(std::vector<DebugOption> options);
    // Every option in the order the panel shows them: by category, then sort number.
    static std::vector<const DebugOption*> Options();
    static std::vector<std::string> Categories();
    static std::vector<std::string> OptionNames();          // member names, in panel order
    static const DebugOption* Find(std::string_view name);  // by member name
    static std::optional<int> Value(std::string_view name);
    // Sets a value as the panel's editor does (a Bool takes any number, non-zero is on; an Enum
    // only one of its numbers); false for an unknown name, an operation or a value out of range.
    static bool SetValue(std::string_view name, int value);
    // Presses an operation's button; false for an unknown name or a value.
    static bool Press(std::string_view name);
    // A typed command: "Name=value" ("true"/"false" for a switch, a choice's name or number) or
    // "Name" for an operation. False when it names nothing or the value does not parse.
    static bool Apply(std::string_view command);

    // ---- property change notices ----
    // An options object tells the panel that a value changed, so the shown value is read again.
    static void NotifyPropertyChanged(const std::string& name);
    static engine::Event<const std::string&>& OnPropertyChanged();

    // ---- the window ----
    static bool IsOpen();
    static void Open();
    static void Close();  // also what an operation calls to hide the panel after it acted
    static engine::Event<bool>& OnOpenChanged();
};

}  // namespace services
