#pragma once

namespace parlovox {

// Common base of every listener interface, so the engine can hold any of them the same way.
class Listener {
public:
    virtual ~Listener() = default;

protected:
    Listener() = default;
    Listener(const Listener &) = default;
    Listener &operator=(const Listener &) = default;
};

} // namespace parlovox
