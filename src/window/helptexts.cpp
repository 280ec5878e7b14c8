// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/helptexts.h"

#include "base/facts.h"

#include <QString>
#include <QtGlobal>

// Builds the two plain texts of the help, the guide to using the program and the notice about it.
// Each is a fixed template whose numbered places are filled by a single arg() call at its end, and
// nothing is kept between calls.
QString usageGuide(const QString &programDirectory, const QString &workingDirectory)
{
    // Both folders go into one arg() call, which fills %1 and %2 in a single pass: a program
    // folder named "a%2b" stays as it is, where chained calls would put the second folder inside
    // it. A percent sign followed by a digit in the guide's own wording would count as a place
    // too.
    return QStringLiteral(
               "【練習のしかた】\n"
               "歌の半分が出題されます。残りの半分をひらがなで打ち込み、Enter キーで答えます。"
               "何も打たずに Enter を押すとパスです。歴史的仮名遣いでも現代仮名遣いでも"
               "正解になります。\n"
               "設定＞ローマ字入力を入れておくと、日本語入力なしでローマ字（kyo、shi、"
               "tte など）がそのままひらがなになります。ゐは wi、ゑは we です。カタカナも"
               "ひらがなとして受け付けます。\n\n"
               "【二つのモード】\n"
               "上の句モード：上の句を見て、下の句を答えます。「出題：」で上の句の長さ"
               "（フル、５文字、決まり字＋１、決まり字）を選べます。\n"
               "下の句モード：札のように縦書きにした下の句を見て、上の句を答えます。\n\n"
               "【出題範囲】\n"
               "練習＞出題範囲で、一字決まりなどの決まり字の長さ、最初の音、友札、五色、"
               "番号の範囲、苦手札、この回の間違いから出題する札を選べます（いくつでも）。"
               "練習の途中でも変えられます。設定＞友札は決まるまで判定を入れると、"
               "友札と区別できる文字数までを判定に使います。\n\n"
               "【時間と振り返り】\n"
               "正解すると、答えるまでの時間（秒）が出ます。練習＞この回の振り返り（F2、"
               "練習中は Esc でも）で、この回の成績、遅かった正解、間違えた札を見られます。"
               "振り返りを開いている間は時間を数えません。\n\n"
               "【読み上げ表示】\n"
               "練習＞読み上げ表示を入れると、上の句モードの問題が読み手の速さで一字ずつ"
               "現れます（速さは練習＞読み上げの速さ）。決まり字が出る前に打ち始めると"
               "お手つきです。決まり字が出てから最初のキーまでが反応時間で、答えの時間も"
               "決まり字が出たときから数えます。\n\n"
               "【設定】\n"
               "文字判定：答えの最初の何文字で正誤を決めるか（3〜14）。\n"
               "ログをとる：解答をログに書き残します。パスはいつも書き残します。\n"
               "得意札・苦手札チェック：速く答えられる札と苦手な札の十首ずつ。\n"
               "スコアの初期化：すべての札を未プレイに戻します。\n"
               "表示＞成績：これまでのすべての解答から、札ごとの強さ、日ごとの上達、"
               "グループ別の成績を表示します。\n\n"
               "間違えた札や遅い札ほど、よく出題されます。\n\n"
               "【ファイルの場所】\n"
               "得点（score.dat）、設定（mirokasa.ini）、解答の履歴（history.sqlite）：%1\n"
               "解答ログ（log_KA.csv、log_SI.csv）：%2")
        .arg(programDirectory, workingDirectory);
}

QString aboutText()
{
    // MIROKASA_VERSION has to be a string literal, since QStringLiteral works on literals at
    // compile time. qVersion() gives the Qt the program is running with, which can differ from the
    // one it was built against.
    return QStringLiteral("%1 %2\n\n"
                          "競技かるたのための百人一首練習ソフト\n\n"
                          "ライセンス：GNU General Public License バージョン3以降"
                          "（GPL-3.0-or-later）\n"
                          "Qt %3 を使用しています。")
        .arg(QString::fromUtf16(programTitle), QStringLiteral(MIROKASA_VERSION),
             QString::fromLatin1(qVersion()));
}
