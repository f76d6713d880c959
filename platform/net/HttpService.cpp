/*
 * Ties Http::Pump to the engine's frame end.
 */
#include "platform/net/HttpService.hpp"

#include "platform/net/Http.hpp"

namespace bw {

void HttpService::OnFrameEnd() { Http::Pump(); }

}  // namespace bw
