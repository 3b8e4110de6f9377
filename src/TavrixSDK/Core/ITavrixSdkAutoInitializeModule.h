#pragma once
#include "TavrixSDK/Core/ITavrixSdkModule.h"

// A module that registers itself with TavrixSdk before the first scene loads.
class ITavrixSdkAutoInitializeModule : public ITavrixSdkModule {};
