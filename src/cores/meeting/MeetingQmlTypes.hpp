#pragma once

// The meetings as QML names them; a handle made by QML holds a new meeting.
namespace MeetingQmlTypes {
void registerTypes();
} // namespace MeetingQmlTypes
