#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Comparisons of and between dates and times, and the few computations the calendar views make.
namespace DateArithmetic {
bool datesAreEqual(const QDate &a, const QDate &b);
bool isInMonth(const QDate &date, int month, int year);
QDateTime createDateTime(const QDate &date, int hour, int min);
// Seconds from one "hh:mm" text to another; 0 when either is no such text.
int secsTo(const QString &start, const QString &end);
int timeOffset(const QTime &start, const QTime &end);
// The first moment after start at the time of day of end: on start's day, or on the next when that time is at or
// before start's.
QDateTime endAfter(const QDateTime &start, const QDateTime &end);
int daysOffset(const QDateTime &start, const QDateTime &end);
} // namespace DateArithmetic
