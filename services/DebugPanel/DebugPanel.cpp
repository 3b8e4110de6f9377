#include "services/DebugPanel/DebugPanel.h"

#include <charconv>

namespace services {
namespace {

struct PanelState {
    bool initialized = false;
    std::vector<DebugOption> options;
};

PanelState& State() {
    static PanelState state;
    return state;
}

DebugOption* Find(std::string_view name) {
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

}  // namespace

void DebugPanel::Initialize(std::vector<DebugOption> options) {
    State().options = std::move(options);
    State().initialized = true;
}

void DebugPanel::Shutdown() { State() = PanelState{}; }

bool DebugPanel::IsInitialized() { return State().initialized; }

std::vector<std::string> DebugPanel::OptionNames() {
    std::vector<std::string> names;
    for (const auto& option : State().options) names.push_back(option.name);
    return names;
}

std::optional<int> DebugPanel::Value(std::string_view name) {
    DebugOption* option = Find(name);
    if (option == nullptr || option->kind == DebugOption::Kind::Action || !option->get) return std::nullopt;
    return option->get();
}

bool DebugPanel::Apply(std::string_view command) {
    const size_t equals = command.find('=');
    const std::string_view name = Trim(command.substr(0, equals));
    DebugOption* option = Find(name);
    if (option == nullptr) return false;
    if (equals == std::string_view::npos) {
        if (option->kind != DebugOption::Kind::Action || !option->invoke) return false;
        option->invoke();
        return true;
    }
    if (option->kind == DebugOption::Kind::Action || !option->set) return false;
    const std::string_view text = Trim(command.substr(equals + 1));
    int value = 0;
    if (option->kind == DebugOption::Kind::Bool && (text == "true" || text == "false")) {
        value = text == "true" ? 1 : 0;
    } else {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size()) return false;
    }
    if (option->kind == DebugOption::Kind::Bool) value = value != 0 ? 1 : 0;
    option->set(value);
    return true;
}

}  // namespace services
