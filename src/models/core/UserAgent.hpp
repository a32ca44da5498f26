#pragma once

#include <QString>

#include <memory>

namespace parlovox {
class Config;
} // namespace parlovox

namespace UserAgent {
// "<product> (<device name>) <system> Qt/<version> ParlovoxSDK", the device name from the configuration.
QString compute(const std::shared_ptr<parlovox::Config> &config);
// The product and system parts of it.
QString applicationProduct();
QString osDescription();
} // namespace UserAgent
