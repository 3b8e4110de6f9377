#pragma once
#include "TavrixSDK/Core/TavrixSdkContext.h"

// A part of the SDK that TavrixSdk starts; smaller Order starts first.
class ITavrixSdkModule {
public:
    virtual ~ITavrixSdkModule() = default;
    virtual int Order() const = 0;
    virtual void Initialize(const TavrixSdkContext& context) = 0;
};
