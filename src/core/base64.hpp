#pragma once
// Base64 with the standard alphabet and "=" padding, as data URLs carry it.

#include <cstdint>
#include <span>
#include <string>

namespace orivane::core {

std::string base64_encode(std::span<const std::uint8_t> bytes);

}  // namespace orivane::core
