/*
 * Keeps the registered debug options in one process-wide state and reads, changes or triggers them
 * by name. Typed commands go through Apply, which parses the text and hands over to Press or
 * SetValue, so the range checks sit in one place. Opening and closing flip a flag and then raise
 * an event, which is how the overlay window learns of it. Initialize must come before Open has any
 * effect, while options can be added before or after it.
 */
#include "services/DebugPanel/DebugPanel.h"

#include <algorithm>
#include <charconv>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "services/DebugPanel/DebugPanelOverlay.h"

namespace services {
namespace {

struct PanelState {
    bool initialized = false;
    bool open = false;
    std::vector<DebugOption> options;  // registration order
    engine::WeakRef<DebugPanelOverlay> overlay;
};

PanelState& State() {
    static PanelState state;
    return state;
}

// The events outlive a shutdown: the window subscribes once per start.
engine::Event<const std::string&>& PropertyChangedEvent() {
    static engine::Event<const std::string&> event;
    return event;
}

engine::Event<bool>& OpenChangedEvent() {
    static engine::Event<bool> event;
    return event;
}

// Returns the first match in registration order, so if two options share a name the later one is
// listed but cannot be reached by name. The pointer goes stale once the options vector grows or is
// reset.
DebugOption* FindMutable(std::string_view name) {
    for (auto& option : State().options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A value option needs both callbacks; with either one missing, Value gives nullopt and SetValue
// gives false.
bool IsValue(const DebugOption& option) { return option.kind != DebugOption::Kind::Action && option.set && option.get; }

}  // namespace

void DebugPanel::Initialize() {
    PanelState& state = State();
    if (state.initialized) return;
    state.initialized = true;
    state.open = false;
    // Comes after the flags are set because Create reads IsOpen() to decide whether the sheet
    // starts visible.
    state.overlay = &DebugPanelOverlay::Create();
}

void DebugPanel::Shutdown() {
    PanelState& state = State();
    // The window goes first, while the state still refers to it. Its OnDestroy drops its
    // subscriptions, so the closing notice below reaches the other listeners only.
    if (DebugPanelOverlay* overlay = state.overlay.Get()) engine::GameObject::DestroyImmediate(overlay->GetGameObject());
    const bool wasOpen = state.open;
    state = PanelState{};
    if (wasOpen) OpenChangedEvent().Invoke(false);
}

bool DebugPanel::IsInitialized() { return State().initialized; }

void DebugPanel::AddOptionContainer(std::vector<DebugOption> options) {
    auto& all = State().options;
    for (auto& option : options) all.push_back(std::move(option));
    if (DebugPanelOverlay* overlay = State().overlay.Get()) overlay->Rebuild();
}

// The pointers lead into the stored vector: use them at once, since AddOptionContainer or Shutdown
// can leave them dangling.
std::vector<const DebugOption*> DebugPanel::Options() {
    std::vector<const DebugOption*> ordered;
    for (const auto& option : State().options) ordered.push_back(&option);
    std::stable_sort(ordered.begin(), ordered.end(), [](const DebugOption* a, const DebugOption* b) {
        if (a->category != b->category) return a->category < b->category;
        return a->sort < b->sort;
    });
    return ordered;
}

std::vector<std::string> DebugPanel::Categories() {
    std::vector<std::string> categories;
    // Options() is sorted by category, so equal names are neighbours and comparing with the last
    // one is enough to drop repeats.
    for (const DebugOption* option : Options()) {
        if (categories.empty() || categories.back() != option->category) categories.push_back(option->category);
    }
    return categories;
}

std::vector<std::string> DebugPanel::OptionNames() {
    std::vector<std::string> names;
    for (const DebugOption* option : Options()) names.push_back(option->name);
    return names;
}

const DebugOption* DebugPanel::Find(std::string_view name) { return FindMutable(name); }

std::optional<int> DebugPanel::Value(std::string_view name) {
    const DebugOption* option = Find(name);
    if (option == nullptr || !IsValue(*option)) return std::nullopt;
    return option->get();
}

bool DebugPanel::SetValue(std::string_view name, int value) {
    DebugOption* option = FindMutable(name);
    if (option == nullptr || !IsValue(*option)) return false;
    if (option->kind == DebugOption::Kind::Bool) value = value != 0 ? 1 : 0;
    if (option->kind == DebugOption::Kind::Enum && (value < 0 || static_cast<size_t>(value) >= option->enumNames.size())) {
        return false;
    }
    option->set(value);
    return true;
}

bool DebugPanel::Press(std::string_view name) {
    DebugOption* option = FindMutable(name);
    if (option == nullptr || option->kind != DebugOption::Kind::Action || !option->invoke) return false;
    option->invoke();
    return true;
}

bool DebugPanel::Apply(std::string_view command) {
    const size_t equals = command.find('=');
    // Without an equals sign, find gives npos and substr takes the whole command, so " Name "
    // becomes a press of "Name".
    const std::string_view name = Trim(command.substr(0, equals));
    if (equals == std::string_view::npos) return Press(name);
    const DebugOption* option = Find(name);
    if (option == nullptr || !IsValue(*option)) return false;
    const std::string_view text = Trim(command.substr(equals + 1));
    if (option->kind == DebugOption::Kind::Bool && (text == "true" || text == "false")) return SetValue(name, text == "true");
    if (option->kind == DebugOption::Kind::Enum) {
        const auto& names = option->enumNames;
        // Names are tried before numbers: with names {"Low", "High"}, both "High" and "1" set 1.
        // Text that matches no name falls through to the number parser.
        if (auto it = std::find(names.begin(), names.end(), text); it != names.end()) {
            return SetValue(name, static_cast<int>(it - names.begin()));
        }
    }
    // The whole text must be one int: "12" passes, while "12a", "1.5", "+12", empty text and
    // numbers too large for an int return false.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    return SetValue(name, value);
}

void DebugPanel::NotifyPropertyChanged(const std::string& name) { PropertyChangedEvent().Invoke(name); }

engine::Event<const std::string&>& DebugPanel::OnPropertyChanged() { return PropertyChangedEvent(); }

bool DebugPanel::IsOpen() { return State().open; }

void DebugPanel::Open() {
    PanelState& state = State();
    if (!state.initialized || state.open) return;
    // The flag changes before the event, so a listener that asks IsOpen() gets the new state.
    state.open = true;
    OpenChangedEvent().Invoke(true);
}

void DebugPanel::Close() {
    PanelState& state = State();
    if (!state.open) return;
    state.open = false;
    OpenChangedEvent().Invoke(false);
}

engine::Event<bool>& DebugPanel::OnOpenChanged() { return OpenChangedEvent(); }

}  // namespace services
