#include "ResourcesScope/ResourcesScope.h"

ResourcesScope::ResourcesScope(BaseScope* parentScope) : BaseScope(parentScope, "ResourcesScope") {
    GetDependencyInjector().InjectDependencies(this);
}

void ResourcesScope::DeclareMembers(InjectionMembers& members) {
    members.Of<ResourcesScope, BaseScope>().Inject(_objectPoolManager);
}

engine::Routine ResourcesScope::Initialize(std::shared_ptr<ScopeTransferData> data) {
    (void)data;
    _areResourcesReady = true;
    co_return;
}

engine::Routine ResourcesScope::Reset() {
    _areResourcesReady = false;
    co_return;
}
