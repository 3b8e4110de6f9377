#pragma once
#include <istream>
#include <memory>
#include <string>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

// The object-storage client: connects at start-up and uploads log files. Main thread only.
class S3Manager final : public VorelManager {
public:
    static constexpr const char* TAG = "S3Manager";
    static constexpr const char* LOGS_FOLDER = "logs";

    void Initialize() override;  // starts the server-connection task
    void Reset() override;

    // A started task of the application scope that uploads the stream's remaining bytes under
    // "logs/<player id>/<fileName>". The stream stays open (the caller closes it) and must live
    // until the task is done.
    std::shared_ptr<VorelTask> UploadLogs(std::istream& logFileStream, std::string fileName = "Log.log");

    std::string GetPlayerId() const;  // "PlayerIdKey", empty when absent
    bool IsConnected() const { return _isConnected; }
    int UploadedCount() const { return _uploadedCount; }

private:
    engine::Routine ConnectRoutine();
    engine::Routine UploadRoutine(std::istream& stream, std::string key);

    std::shared_ptr<VorelTask> _connectTask;
    bool _isConnected = false;
    int _uploadedCount = 0;
};
