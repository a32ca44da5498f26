#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// Gives back to the system, once, the heap the start has freed. The start makes and drops much in every thread's
// heap (the compiled documents, the shader programs, the engine's first reads), and the allocator keeps what was
// freed inside its heaps for later use: a program that then sits waiting for calls would hold it for good.
class HeapTrim : public QObject {
public:
    HeapTrim(std::chrono::milliseconds delay, QObject *parent);

    // Trims after the delay; a start again before then waits the whole delay anew.
    void start();

private:
    QTimer mTimer;
};
