#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QString>

#include <memory>

namespace parlovox {
class PayloadType;
} // namespace parlovox

// One codec of the engine, in the SDK thread: its description and its switch.
class PayloadTypeModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(PayloadTypeModel)

public:
    explicit PayloadTypeModel(const std::shared_ptr<parlovox::PayloadType> &payloadType);
    ~PayloadTypeModel() override;

    int getClockRate() const;
    bool getEnabled() const;
    QString getEncoderDescription() const;
    QString getMimeType() const;
    QString getRecvFmtp() const;
    // Switches the codec in the engine when the value differs from the engine's, and tells it.
    void setEnabled(const bool &enabled);

signals:
    void enabledChanged(bool enabled);

private:
    std::shared_ptr<parlovox::PayloadType> mPayloadType;
};
