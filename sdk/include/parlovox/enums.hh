#pragma once

// Enumerations shared by several engine classes. The numbers are part of the interface:
// the program converts by number, so they never change.

namespace parlovox {

enum class GlobalState : int { Off = 0, Startup = 1, On = 2, Shutdown = 3, Configuring = 4, Ready = 5 };

enum class ConfiguringState : int { Successful = 0, Failed = 1, Skipped = 2 };

enum class VersionUpdateCheckResult : int { UpToDate = 0, NewVersionAvailable = 1, Error = 2 };

enum class AuthMethod : int { HttpDigest = 0, Tls = 1, Bearer = 2 };

enum class LogCollectionState : int { Disabled = 0, Enabled = 1 };

enum class EcCalibratorStatus : int { InProgress = 0, Done = 1, Failed = 2, DoneNoEcho = 3 };

enum class RegistrationState : int { None = 0, Progress = 1, Ok = 2, Cleared = 3, Failed = 4, Refreshing = 5 };

enum class TransportType : int { Udp = 0, Tcp = 1, Tls = 2, Dtls = 3 };

enum class MediaEncryption : int { None = 0, SRTP = 1, ZRTP = 2, DTLS = 3 };

enum class MediaDirection : int { Invalid = -1, Inactive = 0, SendOnly = 1, RecvOnly = 2, SendRecv = 3 };

enum class StreamType : int { Audio = 0, Video = 1, Text = 2 };

enum class Reason : int {
    None = 0,
    NoResponse = 1,
    Forbidden = 2,
    Declined = 3,
    NotFound = 4,
    NotAnswered = 5,
    Busy = 6,
    UnsupportedContent = 7,
    BadEvent = 8,
    IOError = 9,
    DoNotDisturb = 10,
    Unauthorized = 11,
    NotAcceptable = 12,
    NoMatch = 13,
    MovedPermanently = 14,
    Gone = 15,
    TemporarilyUnavailable = 16,
    AddressIncomplete = 17,
    NotImplemented = 18,
    BadGateway = 19,
    SessionIntervalTooSmall = 20,
    ServerTimeout = 21,
    Unknown = 22,
    Transferred = 23,
    ConditionalRequestFailed = 24,
    SasCheckRequired = 25,
};

enum class SecurityLevel : int {
    Unsafe = 0,
    None = 1,
    EndToEndEncrypted = 2,
    EndToEndEncryptedAndVerified = 3,
    PointToPointEncrypted = 4,
};

enum class SearchDirection : int { Backward = 0, Forward = 1 };

enum class MediaFileFormat : int { Unknown = 0, Wav = 1, Matroska = 2 };

enum class VideoSourceScreenSharingType : int { Display = 0, Window = 1, Area = 2 };

} // namespace parlovox
