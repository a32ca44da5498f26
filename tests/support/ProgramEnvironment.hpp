#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

// The environment of a program started offscreen with a private profile in home: configuration, data, the
// single-instance key and socket, and temporary files all live there.
inline QProcessEnvironment offscreenProgramEnvironment(const QTemporaryDir &home) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("TMPDIR", home.filePath("tmp"));
    return env;
}
