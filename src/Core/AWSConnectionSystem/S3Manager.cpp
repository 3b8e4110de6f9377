#include "Core/AWSConnectionSystem/S3Manager.h"

#include <iterator>
#include <vector>

#include "Core/ScopeSystem/BaseScope.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Prefs.h"
#include "services/ObjectStorage/IObjectStorage.h"
#include "services/ObjectStorage/LocalObjectStorage.h"

void S3Manager::Initialize() {
    if (_connectTask != nullptr) _connectTask->Stop();
    _connectTask = GetNewTask([this] { return ConnectRoutine(); });
    _connectTask->Start();
}

void S3Manager::Reset() {
    if (_connectTask != nullptr) _connectTask->Stop();
    _connectTask.reset();
}

engine::Routine S3Manager::ConnectRoutine() {
    _isConnected = services::IObjectStorage::Current().Connect();
    if (!_isConnected) TavrixLog::WarningLog("Object storage could not be reached.", TAG);
    co_return;
}

std::shared_ptr<VorelTask> S3Manager::UploadLogs(std::istream& logFileStream, std::string fileName) {
    std::string playerId = GetPlayerId();
    if (playerId.empty()) playerId = "unknown";
    std::string key = std::string(LOGS_FOLDER) + "/" + playerId + "/" + fileName;
    auto task = Scope()->GetNewTask([this, &logFileStream, key] { return UploadRoutine(logFileStream, key); });
    task->Start();
    return task;
}

engine::Routine S3Manager::UploadRoutine(std::istream& stream, std::string key) {
    services::IObjectStorage& storage = services::IObjectStorage::Current();
    if (!storage.IsConnected() && !storage.Connect()) {
        TavrixLog::WarningLog("Log upload skipped: object storage could not be reached.", TAG);
        co_return;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!services::LocalObjectStorage::IsSafeKey(key) || !storage.PutObject(key, bytes)) {
        TavrixLog::WarningLog("Log upload failed: " + key, TAG);
        co_return;
    }
    ++_uploadedCount;
    TavrixLog::Log("Log uploaded: " + key, TAG);
}

std::string S3Manager::GetPlayerId() const { return engine::io::Prefs::GetString(DataScope::PLAYER_ID_KEY); }
