// The payload of a launching notification, as the device hands it over and the reward
// screen reads its action and value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto payload = engine::Device::parseLaunchArguments(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!payload) return 0;
    if (!payload->is_object()) __builtin_trap();
    const auto action = payload->find("action");
    if (action != payload->end() && action->is_string()) (void)action->get<std::string>();
    const auto value = payload->find("value");
    if (value != payload->end() && value->is_number()) (void)std::isfinite(value->get<double>());
    (void)payload->dump();
    return 0;
}
