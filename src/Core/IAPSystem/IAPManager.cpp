#include "Core/IAPSystem/IAPManager.h"

#include "Core/IAPSystem/IAPGroupType.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Log/TavrixLog.h"

void IAPManager::Initialize() {
    if (_connectTask != nullptr) _connectTask->Stop();
    _connectTask = GetNewTask([this] { return ConnectRoutine(); });
    _connectTask->Start();
}

void IAPManager::Reset() {
    if (_connectTask != nullptr) _connectTask->Stop();
    _connectTask.reset();
    _isStoreConnected = false;
    _catalogProductCount = 0;
}

engine::Routine IAPManager::ConnectRoutine() {
    // The store answers in a later frame; start-up must not wait for it.
    co_await engine::NextFrame();
    const DataScope* dataScope = GetDataScope();
    _catalogProductCount = 0;
    if (dataScope != nullptr) {
        for (IAPGroupType group :
             {IAPGroupType::Pack, IAPGroupType::Bundle, IAPGroupType::NoAdsProduct, IAPGroupType::StarterPackProduct}) {
            _catalogProductCount += static_cast<int>(dataScope->GetIAPProductDataList(group).size());
        }
    }
    _isStoreConnected = true;
    TavrixLog::Log("Store connected.", "IAP", TavrixLogType::IAP);
}
