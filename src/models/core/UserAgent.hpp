#pragma once

#include <QString>

#include <memory>

namespace parlovox {
class Config;
} // namespace parlovox

namespace UserAgent {
// "<product> (<device name>) <system> Qt/<version> ParlovoxSDK", the device name from the configuration.
QString compute(const std::shared_ptr<parlovox::Config> &config);
} // namespace UserAgent
