#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "engine/scene/GameObject.h"

// The game's built-in object templates: factories registered under a resource path
// ("Templates/UI/Popups/SettingsPopup", "Core/UI/ParentCanvas"). Instantiating calls the factory,
// which builds the object tree in code under the given parent. Main thread only.
class TemplateRegistry {
public:
    TemplateRegistry() = delete;

    // Builds the object under parent (null: a scene root) and returns it.
    using Factory = std::function<engine::GameObject&(engine::GameObject* parent)>;

    // A found template; empty when the path has none.
    class ObjectTemplate {
    public:
        ObjectTemplate() = default;
        ObjectTemplate(std::string path, Factory factory) : _path(std::move(path)), _factory(std::move(factory)) {}
        explicit operator bool() const { return static_cast<bool>(_factory); }
        const std::string& Path() const { return _path; }
        // Null for an empty template.
        engine::GameObject* Instantiate(engine::GameObject* parent = nullptr) const;

    private:
        std::string _path;
        Factory _factory;
    };

    // A later registration of a path replaces the earlier one.
    static void Register(std::string path, Factory factory);
    // The usual factories: T::BuildTemplate(parent), or T::CreateInstance(parent)'s object.
    template <class T>
    static void RegisterBuilder(std::string path) {
        Register(std::move(path), [](engine::GameObject* parent) -> engine::GameObject& { return T::BuildTemplate(parent); });
    }
    template <class T>
    static void RegisterInstance(std::string path) {
        Register(std::move(path),
                 [](engine::GameObject* parent) -> engine::GameObject& { return T::CreateInstance(parent).GetGameObject(); });
    }
    // A screen view's template at folder + viewName, built by build (the view's own builder).
    using Builder = engine::GameObject& (*)(engine::GameObject* parent);
    static void RegisterView(std::string_view folder, std::string_view viewName, Builder build);
    static void Unregister(std::string_view path);
    static bool Has(std::string_view path);
    static ObjectTemplate Find(std::string_view path);  // empty when none
    static engine::GameObject* Instantiate(std::string_view path, engine::GameObject* parent = nullptr);

    // The class name of T without namespaces ("WordGrid"), as type lookups append it.
    template <class T>
    static std::string SimpleTypeName() {
        std::string name = injection_detail::TypeName(typeid(T));
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
    template <class T>
    static ObjectTemplate FindForType(std::string_view folder) {
        return Find(std::string(folder) + SimpleTypeName<T>());
    }

    static void ClearForTests();
    // Tests: the path reads as having no template, whatever registers it later, until released
    // (or cleared). For the cases where a screen must be seen without its view.
    static void WithholdForTests(std::string path);
    static void ReleaseForTests(std::string_view path);
};
