// The clock time of the StatsLog: the locale's long time format, without a time zone.
#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>

#include "app_context.h"
#include "app_test_support.h"

namespace {

using letterloom::LongTimeOfDay;

// Blanks of any kind (some locales put a narrow no-break space before AM/PM) as one space.
QString Spaced(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

TEST(TimeOfDay, LongFormatWithoutTheZone) {
    const QTime afternoon(13, 31, 20);
    const QTime morning(9, 5, 7);
    const QLocale c = QLocale::c();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The C locale's long format carries the zone field t; without it the checks below would pass
    // without LongTimeOfDay stripping anything.
    ASSERT_TRUE(c.timeFormat(QLocale::LongFormat).contains(QLatin1Char('t')))
        << "the format these tests strip carries a zone";

    // Hours, minutes and seconds with leading zeros in the C locale, the zone gone.
    EXPECT_EQ(LongTimeOfDay(c, afternoon), "13:31:20");
    EXPECT_EQ(LongTimeOfDay(c, morning), "09:05:07");
    EXPECT_EQ(Spaced(LongTimeOfDay(us, afternoon)), "1:31:20 PM");
    EXPECT_EQ(Spaced(LongTimeOfDay(us, morning)), "9:05:07 AM");

    // Whatever the zone is called here, it is not in the text.
    const QString zone = QTimeZone::systemTimeZone().abbreviation(QDateTime::currentDateTime());
    for (const QLocale& locale : {c, us, QLocale(QLocale::German, QLocale::Germany)}) {
        const QString text = LongTimeOfDay(locale, afternoon);
        EXPECT_FALSE(text.contains(QStringLiteral("UTC"))) << text.toStdString();
        // A system may have no zone abbreviation, so that check runs only when there is one.
        if (!zone.isEmpty()) {
            EXPECT_FALSE(text.contains(zone)) << text.toStdString();
        }
        // Dropping the zone must not leave the blank that stood before it.
        EXPECT_EQ(text, text.trimmed());
    }
}

TEST(TimeOfDay, TheWindowsRunContextUsesTheUsersLocale) {
    letterloom::testing::TempDataFolder folder;
    folder.addDictionary("ENGLISH.DIC", {"CAT"});
    auto w = letterloom::testing::MakeWindow(folder.path());
    letterloom::WindowRunContext ctx(**w, nullptr);
    // The default locale is saved and restored so later tests see the one they started with.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    // TimeOfDay follows the default locale at each call, so changing it between calls changes the
    // format.
    const QString c = QString::fromStdString(ctx.TimeOfDay());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString us = Spaced(QString::fromStdString(ctx.TimeOfDay()));
    QLocale::setDefault(before);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(c).hasMatch())
        << c.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d [AP]M$")).match(us).hasMatch())
        << us.toStdString();
}

}  // namespace
