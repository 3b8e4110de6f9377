#pragma once
#include "TavrixSDK/Core/TavrixSdkContext.h"

// A part of the SDK that TavrixSdk starts; smaller Order starts first.
class ITavrixSdkModule {
public:
    virtual ~ITavrixSdkModule() = default;
    virtual int Order() const = 0;
    virtual void Initialize(const TavrixSdkContext& context) = 0;
    // False once what Initialize set up was dropped from outside (an application reset drops
    // the analytics senders); the next TavrixSdk::Initialize starts such a module again.
    virtual bool IsStarted() const { return true; }
};
