/*
 * Defines the reaction list; the other constants are inline in the header.
 */
#include "Constants.hpp"

Constants::Constants(QObject *parent) : QObject(parent) {}

QStringList Constants::getReactionsList() {
    // U+FE0F asks for the heart's emoji form; the others lie beyond 16 bits, hence fromUcs4.
    return {QStringLiteral("\u2764\uFE0F"),   QString::fromUcs4(U"\U0001F44D"), QString::fromUcs4(U"\U0001F602"),
            QString::fromUcs4(U"\U0001F62E"), QString::fromUcs4(U"\U0001F622"), QString::fromUcs4(U"\U0001F620")};
}
