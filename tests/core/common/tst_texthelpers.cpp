/*
 * Tests the text helpers: duration formatting and parsing, matching with optional whole-word and
 * case rules, delimiter classification, field splitting by separator, blank detection, guarded
 * integer parsing and character counting. Each test pairs a row table with a comparing slot,
 * except durationRoundTrip, which feeds durationText's output into parseDurationText.
 */
#include "core/common/TextHelpers.h"

#include <QtTest>

using namespace dv;

class TestTextHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void durationText_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "0 min";
        QTest::newRow("minutes only") << 45 << "45 min";
        // A whole number of hours keeps a trailing space where the minutes would go.
        QTest::newRow("one hour") << 60 << "1 hr ";
        QTest::newRow("one hour one minute") << 61 << "1 hr 1 min";
        QTest::newRow("hour and a half") << 90 << "1 hr 30 min";
        QTest::newRow("two hours") << 120 << "2 hrs ";
        QTest::newRow("two and a half hours") << 150 << "2 hrs 30 min";
        QTest::newRow("a day") << 1440 << "24 hrs ";
        // A negative count yields an empty string.
        QTest::newRow("negative") << -5 << "";
    }
    void durationText()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(dv::durationText(minutes), text);
    }

    void parseDurationText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("hours and minutes") << "1 hr 30 min" << 90;
        QTest::newRow("hours plural") << "2 hrs" << 120;
        QTest::newRow("DurationText's own hour") << "1 hr " << 60;
        QTest::newRow("minutes only") << "90 min" << 90;
        QTest::newRow("minutes first") << "15 min 2 hrs" << 135;
        // Runs of spaces, CR and LF all separate words.
        QTest::newRow("extra blanks") << "  2   hrs\r\n 5 min" << 125;
        // Units are recognised only as lower-case words set apart from an integer, so decimals, a
        // missing space and upper case all give 0.
        QTest::newRow("decimal hours") << "1.5 hrs" << 0;
        QTest::newRow("no space") << "30min" << 0;
        QTest::newRow("upper-case unit") << "2 HRS" << 0;
        // A pair with an unknown unit adds nothing, but a known pair after it still counts.
        QTest::newRow("unknown unit") << "3 days 10 min" << 10;
        QTest::newRow("number without unit") << "45" << 0;
        QTest::newRow("single character") << "5" << 0;
        // A one-letter unit is not taken as minutes, so only the hours count.
        QTest::newRow("one-letter last word") << "2 hrs 5 m" << 120;
        QTest::newRow("empty") << "" << 0;
        // Only the first two number–unit pairs are read: 60 + 2 = 62.
        QTest::newRow("third pair ignored") << "1 hr 2 min 3 min" << 62;
        // A number that overflows int gives 0 rather than a wrapped value.
        QTest::newRow("too large a number") << "99999999999 min" << 0;
    }
    void parseDurationText()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(dv::parseDurationText(text), minutes);
    }

    void durationRoundTrip()
    {
        // The values straddle the hour boundaries, including the trailing-space forms "1 hr " and
        // "2 hrs ".
        for (int m : {0, 1, 59, 60, 61, 119, 120, 121, 600, 1439})
            QCOMPARE(dv::parseDurationText(dv::durationText(m)), m);
    }

    void textMatches_data()
    {
        QTest::addColumn<QString>("haystack");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("matches");
        QTest::newRow("substring") << "Budget meeting" << false << false << "GET" << true;
        QTest::newRow("substring, case differs") << "Budget meeting" << false << true << "GET" << false;
        QTest::newRow("substring, case equal") << "Budget meeting" << false << true << "get" << true;
        // An empty needle never matches, even though every string contains it as a substring.
        QTest::newRow("empty needle") << "Budget" << false << false << "" << false;
        QTest::newRow("whole word found") << "Call Anna about budget" << true << false << "anna" << true;
        QTest::newRow("whole word, part only") << "Budget meeting" << true << false << "get" << false;
        QTest::newRow("whole word, case sensitive") << "Call Anna" << true << true << "anna" << false;
        QTest::newRow("whole word at start") << "anna;bob" << true << true << "anna" << true;
        QTest::newRow("whole word at end") << "bob,anna" << true << true << "anna" << true;
        // Underscores, digits and non-ASCII letters all count as word characters, so "budget" is
        // not a separate word in these rows.
        QTest::newRow("underscore joins") << "big_budget" << true << false << "budget" << false;
        QTest::newRow("digits join") << "budget2026" << true << false << "budget" << false;
        QTest::newRow("non-ASCII joins") << "Überbudget" << true << false << "budget" << false;
        // Case folding is limited to ASCII: ü and Ü are not equated, and ß is not expanded.
        QTest::newRow("non-ASCII not folded") << "Grüße" << false << false << "GRÜSSE" << false;
        // A needle that contains a delimiter can never match as a whole word.
        QTest::newRow("needle with delimiter") << "re-plan" << true << false << "re-plan" << false;
        QTest::newRow("blank haystack") << "   " << true << false << " " << false;
        QTest::newRow("blank needle") << "a b" << true << false << " " << false;
        QTest::newRow("tab is a delimiter") << "x\tbudget" << true << false << "budget" << true;
        // The first occurrence is part of "budgets", so the search must go on to the later
        // standalone word to succeed.
        QTest::newRow("repeated word later") << "budgets, budget" << true << false << "budget" << true;
    }
    void textMatches()
    {
        QFETCH(QString, haystack);
        QFETCH(bool, wholeWord);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, needle);
        QFETCH(bool, matches);
        QCOMPARE(dv::textMatches(haystack, wholeWord, caseSensitive, needle), matches);
    }

    void delimiters()
    {
        // The 35 delimiters are each checked on both sides of a word by textMatches as well as by
        // isWordDelimiter.
        const QString set = QStringLiteral("\t'\r\n ,./?;:`\"<>[]{}-=\\+|()%@&^$#!~*");
        QCOMPARE(set.size(), 35);
        for (QChar d : set) {
            QVERIFY2(isWordDelimiter(d), qPrintable(QString("U+%1").arg(d.unicode(), 4, 16, QChar('0'))));
            QVERIFY(dv::textMatches(QStringLiteral("x") + d + QStringLiteral("word") + d + QStringLiteral("y"), true,
                                    true, QStringLiteral("word")));
        }
        // Counting every ASCII code shows that no ASCII character outside the set is a delimiter.
        int inAscii = 0;
        for (char16_t c = 0; c < 128; ++c)
            inAscii += isWordDelimiter(QChar(c)) ? 1 : 0;
        QCOMPARE(inAscii, 35);
        QVERIFY(!isWordDelimiter(u'_'));
    }

    void nthField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("field");
        // Fields are numbered from 1. A trailing separator makes an empty third field, and any n
        // past the last field gives an empty string.
        QTest::newRow("second of two IDs") << "ABC;DEF;" << 2 << "DEF";
        QTest::newRow("first of two IDs") << "ABC;DEF;" << 1 << "ABC";
        QTest::newRow("empty last piece") << "ABC;DEF;" << 3 << "";
        QTest::newRow("beyond the pieces") << "ABC;DEF;" << 4 << "";
        QTest::newRow("no separator") << "Everybody" << 1 << "Everybody";
        QTest::newRow("no separator, second") << "Everybody" << 2 << "";
        QTest::newRow("empty middle piece") << "A;;C" << 2 << "";
        QTest::newRow("after empty piece") << "A;;C" << 3 << "C";
        // n of 0 yields an empty string.
        QTest::newRow("n zero") << "A;B" << 0 << "";
        QTest::newRow("empty text") << "" << 1 << "";
    }
    void nthField()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, field);
        QCOMPARE(dv::nthField(text, n, u';'), field);
    }

    void isBlank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << "" << true;
        // Space, CR, LF and backspace count as blank, but tab does not.
        QTest::newRow("spaces, CR, LF, backspace") << QString(" \r\n\b ") << true;
        QTest::newRow("tab is not blank") << "\t" << false;
        QTest::newRow("text") << " a " << false;
    }
    void isBlank()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QCOMPARE(dv::isBlank(text), blank);
    }

    void safeStrToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("number") << "45" << 45;
        QTest::newRow("negative") << "-15" << -15;
        // Anything that is not a plain decimal integer in int range gives 0, including a bare
        // minus, hex and overflow.
        QTest::newRow("minus alone") << "-" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("duration text") << "1 hr 30 min" << 0;
        QTest::newRow("hex") << "0x10" << 0;
        QTest::newRow("too large") << "99999999999" << 0;
    }
    void safeStrToInt()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(dv::safeStrToInt(text), value);
    }

    void countChar()
    {
        QCOMPARE(dv::countChar("ABC;DEF;GHI;", u';'), 3);
        QCOMPARE(dv::countChar("", u';'), 0);
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
