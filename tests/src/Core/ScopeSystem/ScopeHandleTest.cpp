/*
 * Checks when a handle to a scope's service stops resolving: on BeginReset, or on destruction if
 * no reset came before. Both tests build a probe scope whose constructor creates one service, take
 * a handle to that service and subscribe to OnResetting, then end the scope and read the handle
 * again.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Core/ScopeSystem/ScopeHandle.h"
#include "Core/ScopeSystem/VorelService.h"
#include "tests/support/CoreTestSupport.h"

namespace {

class HandleProbeService final : public VorelService {};

// A scene-like scope: its Reset would start with BeginReset, as the scene scopes' do.
class ResettingProbeScope final : public BaseScope {
public:
    ResettingProbeScope() : BaseScope(nullptr, "ResettingProbeScope") { CreateService(service); }
    // Lets a scope that is dropped without BeginReset still raise OnResetting and end its handles.
    ~ResettingProbeScope() override { BeginResetOnce(); }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    using BaseScope::BeginReset;

    HandleProbeService* service = nullptr;
};

using ScopeHandleTest = EngineTest;

TEST_F(ScopeHandleTest, AHandleReadsItsObjectUntilTheScopeResetsAndListenersSeeItFirst) {
    auto scope = std::make_unique<ResettingProbeScope>();
    auto handle = ScopeHandle<HandleProbeService>::Of(scope->service);
    ASSERT_EQ(handle.Get(), scope->service);

    std::vector<HandleProbeService*> seenByListener;
    // Reads the handle while the event is being raised: it must still give the service, so that a
    // listener can use it one last time.
    auto connection = scope->OnResetting.Subscribe([&] { seenByListener.push_back(handle.Get()); });
    scope->BeginReset();
    EXPECT_EQ(seenByListener, std::vector<HandleProbeService*>{scope->service}) << "listeners clean up first";
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_TRUE(handle == nullptr);

    scope.reset();  // the destructor after a Reset does not raise it again
    EXPECT_EQ(seenByListener.size(), 1u);
}

TEST_F(ScopeHandleTest, DestroyingAScopeWithoutResetEndsItsHandlesToo) {
    auto scope = std::make_unique<ResettingProbeScope>();
    auto handle = ScopeHandle<HandleProbeService>::Of(scope->service);
    int raised = 0;
    auto connection = scope->OnResetting.Subscribe([&] { ++raised; });
    scope.reset();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(handle.Get(), nullptr);
    // A handle made from null can be read like any other and gives null.
    EXPECT_EQ(ScopeHandle<HandleProbeService>::Of(nullptr).Get(), nullptr);
}

}  // namespace
