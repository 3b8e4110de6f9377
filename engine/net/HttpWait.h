#pragma once
#include "engine/net/HttpRequest.h"
#include "engine/routine/Routine.h"

namespace engine::net {

// `co_await engine::net::Wait(request);` inside a routine: resumes in the frame the request
// finished (its completion callback has run by then), or when it is destroyed.
inline auto Wait(const HttpRequest& request) { return engine::WaitUntil(request.DoneCondition()); }

}  // namespace engine::net
