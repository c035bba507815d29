/*
 * Builds a fixed set of made-up applications, each with the window titles it can show, from one
 * table of rows and some shared lists of subjects. The first call of app_pool() has build_pool()
 * walk the table; make_app() turns each row into an App, and fill() puts the subjects into the
 * title forms that have a place for one. The result stays in a function-local static, so later
 * calls return the same vector. lock_app() goes the same way for a single row that is not in the
 * pool. Nothing here is random: the same table gives the same titles in the same order.
 */
#include "tools/gen_demo_logs/app_pool.hpp"

#include "platform/exe_name.hpp"

#include <initializer_list>
#include <vector>
#include <string_view>

namespace demo {
namespace {

using Subjects = std::initializer_list<const char*>;

// What a person has open: pages, documents, files and channels, Japanese and English,
// some with commas, since the viewer must show and search those too.
const Subjects WEB = {
    "GitHub",
    "Google",
    "YouTube",
    "Yahoo! JAPAN",
    "Amazon.co.jp",
    "ニュース - 今日の主なトピックス",
    "天気予報 - 東京都千代田区",
    "Stack Overflow",
    "cppreference.com",
    "MDN Web Docs",
    "Wikipedia",
    "受信トレイ (12) - demo@example.com - Gmail",
    "Google カレンダー - 2024年 4月",
    "Google ドライブ",
    "Qiita",
    "Issues, pull requests, and discussions - GitHub",
    "Search results for \"cmake, ninja\" - Stack Overflow",
    "乗換案内 - 東京から新大阪",
    "楽天市場",
    "価格比較 - ノートパソコン, 14インチ",
    "Microsoft Learn",
    "社内ポータル",
    "経費精算システム",
    "勤怠管理",
    "地図 - 東京駅",
    "Twitch",
    "料理レシピ - 簡単な晩ごはん",
    "Netflix",
};

// Names without an extension, since the forms that use them add their own: "設計書_v3" becomes
// "設計書_v3.docx - Word" in one app and "設計書_v3.jtd - 一太郎" in another. An extension written here
// would show twice.
const Subjects WORD_DOCS = {
    "設計書_v3",
    "議事録_20240412",
    "提案書（ドラフト）",
    "Quarterly Report, Draft 2",
    "報告書",
    "手順書_改訂版",
    "要件定義書",
    "Cover Letter",
    "契約書_確認用",
    "Minutes, 2024-04-12",
    "マニュアル_第2版",
};

// The form "{}.xlsx - Excel" adds the extension, so "Book1" shows as "Book1.xlsx - Excel".
const Subjects SHEETS = {
    "売上集計_2024",
    "勤怠表",
    "見積書",
    "Budget, FY2024",
    "タスク管理表",
    "在庫一覧",
    "経費精算_3月",
    "テスト結果一覧",
    "顧客リスト",
    "Book1",
};

// Again without an extension: "Product Roadmap, H2" becomes "Product Roadmap, H2.pptx -
// PowerPoint".
const Subjects SLIDES = {
    "提案資料",
    "週次報告",
    "Product Roadmap, H2",
    "新人研修",
    "会社説明会",
    "プレゼンテーション1",
};

// File names with their extensions, because the forms add only what stands around the name.
// Several rows share this list: a name added here adds one title to each of their forms, so two to
// the Code.exe row, which has two.
const Subjects CODE = {
    "main.cpp",
    "README.md",
    "CMakeLists.txt",
    "app.py",
    "index.ts",
    "config.yaml",
    "utils.js",
    "Dockerfile",
    "report.sql",
    "test_main.cpp",
    "server.go",
    "設定メモ.txt",
};

// Names exactly as a title shows them. The forms add no extension, so an unsaved text ("無題") and a
// file that has none ("hosts") can stand beside the .txt files.
const Subjects TEXTS = {
    "無題",
    "メモ.txt",
    "todo.txt",
    "hosts",
    "ログ_0412.txt",
    "readme.txt",
    "買い物リスト.txt",
};

// A comma inside a string does not part it: "Weekly Sync, Design Review" is one subject and gives
// one title.
const Subjects CHAT = {
    "一般 (開発チーム)",
    "チャット",
    "田中 太郎",
    "Weekly Sync, Design Review",
    "カレンダー",
    "アクティビティ",
    "佐藤 花子",
    "会議",
};

// Written without a leading "#", because the two forms differ in it: "general" becomes "Slack |
// general | デモ株式会社" in one and "#general | 雑談サーバー - Discord" in the other.
const Subjects CHANNELS = {
    "general",
    "random",
    "dev-backend",
    "質問部屋",
    "お知らせ",
    "雑談",
};

// No extension here: each form that takes these has ".pdf" right after the "{}".
const Subjects PDFS = {
    "請求書_2024年4月",
    "取扱説明書",
    "paper_draft",
    "Terms, Conditions and Notes",
    "会議資料",
    "パンフレット",
};

// The extension belongs to the subject here, unlike in PDFS: the players' forms add only the
// player's name, and the files are of different kinds.
const Subjects VIDEOS = {
    "旅行_2023.mp4",
    "lecture_01.mp4",
    "映画_予告編.mkv",
    "家族の記録.mov",
    "録画_0412.mp4",
};

// One row has the form "{}" alone, so a song is then the whole title, with nothing in it to tell
// which program it belongs to. Any " - " between song and artist has to be in the subject itself.
const Subjects SONGS = {
    "朝の光 - 作者不明",
    "Morning Light - Demo Artist",
    "夜の散歩",
    "Lo-Fi Beats, Vol. 2",
    "作業用BGM",
};

// Extensions are part of the names, in the letter case the title is to show, as in "IMG_0001.JPG".
// No form adds or changes one.
const Subjects IMAGES = {
    "IMG_0001.JPG",
    "スクリーンショット 2024-04-12 101530.png",
    "diagram.png",
    "写真_001.jpg",
    "banner.png",
};

// These too can be a whole title: the Notion.exe row has the form "{}", while the other rows put
// the program's name behind the note's.
const Subjects NOTES = {
    "会議メモ",
    "読書メモ",
    "Ideas, Misc",
    "学習記録",
    "旅行の計画",
};

// For the rows with a place for a mail subject. The OUTLOOK.EXE row does not use it: its titles
// are written out in full, with NONE as its subjects.
const Subjects MAIL = {
    "受信トレイ",
    "送信済み",
    "Re: 見積りの件",
    "Fwd: Invitation, Team Lunch",
    "下書き",
};

// For rows whose forms are all complete titles. Entry::subjects is a reference without a default,
// so a row has to name some list. A form with "{}" beside NONE would give no title at all, as
// there is nothing to put in.
const Subjects NONE = {};

// One application: where it is installed, its title forms ("{}" takes each subject in
// turn; a form without it is a title of its own), the subjects, and when it is used.
struct Entry {
    // The full path. The program's file name is not given apart from it: make_app() derives it, so
    // the two cannot disagree.
    const char* path;
    // A form holds at most one "{}", since fill() replaces only the first and a second would stay
    // in the title as it is. The order of the forms is the order of the titles.
    std::vector<const char*> forms;
    // A reference, so rows share one list without copying it. The list must outlive the entry,
    // which the namespace-level lists above do.
    const Subjects& subjects;
    // Rows are filled by position, so one that sets the dwell has to give its use first, even
    // where that is the default.
    Use use = Use::both;
    // A row that stops after its use gets the normal dwell.
    Dwell dwell = Dwell::normal;
};

// Returns the form with its first "{}" replaced by the subject. The form must have one: for
// "Steam" the search gives npos, npos + 2 wraps round to 1, and the result would be "Steam", the
// subject and then "team". make_app() checks for this before it calls.
std::string fill(std::string_view form, std::string_view subject) {
    // A byte position, not a count of characters. That is enough for Japanese text in UTF-8, where
    // the bytes of "{}" never occur inside another character. In "Slack | {} | デモ株式会社" it is 8.
    const auto at = form.find("{}");
    std::string out(form.substr(0, at));
    out += subject;
    // Goes on behind the two bytes of "{}". For the form "{}" alone this is position 2 of a text
    // of length 2, which substr allows and answers with nothing.
    out += form.substr(at + 2);
    return out;
}

// Turns a row into an App. Titles come form by form, and within a form in the order of the
// subjects: the Code.exe row gets its first form with all 12 names of CODE, then its second with
// the same 12, 24 titles in all. Equal titles are not merged.
App make_app(const Entry& e) {
    App app;
    app.path = e.path;
    // Reads app.path, so the path has to be set before this line.
    app.exe = platform::exe_of(app.path);
    app.use = e.use;
    app.dwell = e.dwell;
    for (std::string_view form : e.forms) {
        // A form without a place for a subject is added once and the subjects are passed over. The
        // WINWORD.EXE row thus gets 11 titles from its first form and a single "文書 1 - Word" from
        // its second, 12 in all; without the continue, fill() would be given a form it cannot
        // take.
        if (form.find("{}") == std::string_view::npos) {
            app.titles.emplace_back(form);
            continue;
        }
        // An empty list makes this loop run zero times, so the form leaves no title behind and no
        // error either.
        for (const char* subject : e.subjects) app.titles.push_back(fill(form, subject));
    }
    // An app whose forms gave nothing would be returned with no titles; a row needs at least one
    // complete form or a list that is not empty.
    return app;
}

// Short names that let most rows of the table fit on a line or two. They are the same values as
// the Use members, not a second set.
constexpr Use W = Use::work;
constexpr Use L = Use::leisure;
constexpr Use B = Use::both;
// The fifth value of a row, for windows that are looked at briefly. Each row that has it also has
// B.
constexpr Dwell GLANCE = Dwell::glance;
// The table's rows leave this out and take the default; only lock_app() writes it.
constexpr Dwell NORMAL = Dwell::normal;

// The pool keeps the order of the rows, so a row put in or moved shifts the index of the apps
// behind it. The same title may occur in more than one app: "Windows PowerShell" is in both the
// WindowsTerminal.exe and the powershell.exe rows, so an app is told by its path, not by its
// title.
std::vector<App> build_pool() {
    // A row is path, forms, subjects, use and, if not normal, dwell. Paths are raw strings, so
    // their backslashes stand single, and the ")" of "(x86)" does not end one, since only )" does.
    // Forms in plain quotes need theirs doubled: "{} (C:\\work) - GVIM" gives "main.cpp (C:\work)
    // - GVIM".
    const Entry entries[] = {
        {R"(C:\Program Files\Mozilla Firefox\firefox.exe)", {"{} - Mozilla Firefox"}, WEB, B},
        {R"(C:\Users\demo\AppData\Local\Programs\Microsoft VS Code\Code.exe)",
         {"{} - demo-app - Visual Studio Code", "{} - 作業メモ - Visual Studio Code"}, CODE, W},
        {R"(C:\Program Files\Microsoft Office\root\Office16\EXCEL.EXE)", {"{}.xlsx - Excel"}, SHEETS, W},
        {R"(C:\Program Files\Microsoft Office\root\Office16\OUTLOOK.EXE)",
         {"受信トレイ - demo@example.com - Outlook", "Inbox - Outlook", "予定表 - Outlook",
          "RE: 打ち合わせの件 - メッセージ (HTML)", "Calendar - Outlook",
          "Re: Schedule, next week - Message (HTML)"},
         NONE, W},
        {R"(C:\Program Files\Google\Chrome\Application\chrome.exe)", {"{} - Google Chrome"}, WEB, B},
        {R"(C:\Program Files\Microsoft Office\root\Office16\WINWORD.EXE)", {"{}.docx - Word", "文書 1 - Word"}, WORD_DOCS, W},
        {R"(C:\Program Files\WindowsApps\MSTeams_23335.219.2592.8659_x64__8wekyb3d8bbwe\ms-teams.exe)",
         {"{} | Microsoft Teams"}, CHAT, W},
        {R"(C:\Windows\explorer.exe)",
         {"エクスプローラー", "ダウンロード", "ドキュメント", "PC", R"(C:\Users\demo\Desktop\資料)",
          "ネットワーク", "Program Manager", ""},
         NONE, B, GLANCE},
        {R"(C:\Program Files\WindowsApps\Microsoft.WindowsTerminal_1.18.3181.0_x64__8wekyb3d8bbwe\WindowsTerminal.exe)",
         {"Windows PowerShell", "Ubuntu", "コマンド プロンプト", "demo@devbox: ~/work/demo-app",
          "demo@devbox: ~/work/demo-app/build"},
         NONE, W},
        {R"(C:\Program Files\Microsoft Office\root\Office16\POWERPNT.EXE)", {"{}.pptx - PowerPoint"}, SLIDES, W},
        {R"(C:\Users\demo\AppData\Local\slack\slack.exe)", {"Slack | {} | デモ株式会社"}, CHANNELS, W},
        {R"(C:\Program Files (x86)\Microsoft\Edge\Application\msedge.exe)", {"{} - Microsoft Edge"}, WEB, B},
        {R"(C:\Users\demo\AppData\Roaming\Spotify\Spotify.exe)", {"{}", "Spotify Premium"}, SONGS, L},
        {R"(C:\Program Files (x86)\Steam\steam.exe)", {"Steam", "フレンドリスト", "ストア"}, NONE, L},
        {R"(C:\Users\demo\AppData\Local\Discord\app-1.0.9028\Discord.exe)", {"#{} | 雑談サーバー - Discord"},
         CHANNELS, L},
        {R"(C:\Windows\System32\notepad.exe)", {"{} - メモ帳"}, TEXTS, B},
        {R"(C:\Program Files\Adobe\Acrobat DC\Acrobat\Acrobat.exe)", {"{}.pdf - Adobe Acrobat Reader (64-bit)"},
         PDFS, B},
        {R"(C:\Program Files\Microsoft Visual Studio\2022\Community\Common7\IDE\devenv.exe)",
         {"{} - demo-app - Microsoft Visual Studio"}, CODE, W},
        {R"(C:\Users\demo\AppData\Local\LINE\bin\current\LINE.exe)", {"LINE", "家族", "田中 太郎"}, NONE, L},
        {R"(C:\Program Files\VideoLAN\VLC\vlc.exe)", {"{} - VLC media player"}, VIDEOS, L},
        {R"(C:\Program Files\Notepad++\notepad++.exe)", {R"(C:\work\{} - Notepad++)"}, CODE, W},
        {R"(C:\Users\demo\AppData\Roaming\Zoom\bin\Zoom.exe)", {"Zoom ミーティング", "Zoom", "画面を共有しています"},
         NONE, W},
        {R"(C:\Program Files\Microsoft Office\root\Office16\ONENOTE.EXE)", {"{} - OneNote"}, NOTES, W},
        {R"(C:\Program Files (x86)\sakura\sakura.exe)", {"{} - sakura 2.4.2.0"}, TEXTS, W},
        {R"(C:\XboxGames\Minecraft Launcher\Content\Minecraft.exe)", {"Minecraft Launcher"}, NONE, L},
        {R"(C:\Windows\System32\WindowsPowerShell\v1.0\powershell.exe)", {"Windows PowerShell"}, NONE, W},
        {R"(C:\Windows\System32\cmd.exe)", {"コマンド プロンプト", "コマンド プロンプト - ping 192.168.0.1"}, NONE, W},
        // A window of an elevated process: the logger cannot read its path.
        {"",
         {"管理者: コマンド プロンプト", "管理者: Windows PowerShell", "タスク マネージャー", "レジストリ エディター",
          "デバイス マネージャー", "コンピューターの管理"},
         NONE, B, GLANCE},
        {R"(C:\Users\demo\AppData\Local\Programs\Notion\Notion.exe)", {"{}"}, NOTES, B},
        {R"(C:\Program Files\JetBrains\IntelliJ IDEA Community Edition 2023.3\bin\idea64.exe)",
         {"demo-service - {}"}, CODE, W},
        {R"(C:\Program Files\Mozilla Thunderbird\thunderbird.exe)", {"{} - Mozilla Thunderbird"}, MAIL, B},
        {R"(C:\Windows\System32\ApplicationFrameHost.exe)", {"フォト", "電卓", "Microsoft Store", "設定"}, NONE, B,
         GLANCE},
        {R"(C:\Program Files (x86)\Steam\steamapps\common\Star Farm\StarFarm.exe)", {"Star Farm"}, NONE, L},
        {R"(C:\Program Files\PuTTY\putty.exe)", {"demo@192.168.10.20 - PuTTY", "root@db01 - PuTTY"}, NONE, W},
        {R"(C:\Program Files (x86)\teraterm5\ttermpro.exe)", {"192.168.10.20:22 - Tera Term VT"}, NONE, W},
        {R"(C:\Program Files\Git\usr\bin\mintty.exe)", {"MINGW64:/c/work/demo-app"}, NONE, W},
        {R"(C:\Program Files (x86)\WinSCP\WinSCP.exe)", {"demo - demo@192.168.10.20 - WinSCP"}, NONE, W},
        {R"(C:\Windows\System32\mspaint.exe)", {"{} - ペイント"}, IMAGES, B},
        {R"(C:\Windows\System32\SnippingTool.exe)", {"Snipping Tool", "切り取り領域"}, NONE, B, GLANCE},
        {R"(C:\Program Files\7-Zip\7zFM.exe)", {R"(C:\Users\demo\Downloads\data.zip\)"}, NONE, B, GLANCE},
        {R"(C:\Program Files\Lhaplus\Lhaplus.exe)", {"Lhaplus", "解凍中"}, NONE, B, GLANCE},
        {R"(C:\Program Files\WinMerge\WinMergeU.exe)", {"WinMerge - [{}]"}, CODE, W},
        {R"(C:\Program Files\Everything\Everything.exe)", {"{} - Everything"}, TEXTS, B, GLANCE},
        {R"(C:\Program Files\Sublime Text\sublime_text.exe)", {"{} - Sublime Text"}, CODE, W},
        {R"(C:\Program Files\Hidemaru\Hidemaru.exe)", {"{} - 秀丸"}, TEXTS, W},
        {R"(C:\Users\demo\AppData\Local\Vivaldi\Application\vivaldi.exe)", {"{} - Vivaldi"}, WEB, L},
        {R"(C:\Program Files\MPC-HC\mpc-hc64.exe)", {"{} - MPC-HC"}, VIDEOS, L},
        {R"(C:\Program Files\obs-studio\bin\64bit\obs64.exe)", {"OBS 30.0.2 - プロファイル: 無題 - シーン: 無題"},
         NONE, L},
        {R"(C:\Program Files\GIMP 2\bin\gimp-2.10.exe)",
         {"[{}] (インポートされました)-1.0 (RGB カラー 8 ビット gamma 整数, 1 レイヤー) 1920x1080 - GIMP"}, IMAGES,
         L},
        {R"(C:\Users\demo\AppData\Local\Amazon\Kindle\application\Kindle.exe)", {"Kindle", "Kindle - 技術書"},
         NONE, L},
        {R"(C:\Program Files\KeePass Password Safe 2\KeePass.exe)", {"Database.kdbx - KeePass"}, NONE, B,
         GLANCE},
        {R"(C:\Windows\System32\mstsc.exe)", {"192.168.10.30 - リモート デスクトップ接続"}, NONE, W},
        {R"(C:\Program Files\Oracle\VirtualBox\VirtualBox.exe)",
         {"Oracle VM VirtualBox マネージャー", "ubuntu-dev [実行中] - Oracle VM VirtualBox"}, NONE, W},
        {R"(C:\Windows\ImmersiveControlPanel\SystemSettings.exe)", {"設定", "Windows Update"}, NONE, B, GLANCE},
        {R"(C:\Program Files (x86)\JustSystems\Ichitaro\TAROW.EXE)", {"{}.jtd - 一太郎"}, WORD_DOCS, W},
        {R"(C:\Program Files (x86)\RimArts\B2\B2.exe)", {"Becky! - {}"}, MAIL, B},
        {R"(C:\Tools\a5m2\A5M2.exe)", {"A5:SQL Mk-2 - [demo_db]", "A5:SQL Mk-2 - [report.sql]"}, NONE, W},
        {R"(C:\Program Files\Docker\Docker\Docker Desktop.exe)", {"Docker Desktop"}, NONE, W},
        {R"(C:\Users\demo\AppData\Local\Postman\Postman.exe)", {"Postman", "demo-api / GET users - Postman"},
         NONE, W},
        {R"(C:\Users\demo\AppData\Local\SourceTree\app-3.4.15\SourceTree.exe)", {"Sourcetree", "demo-app"}, NONE,
         W},
        {R"(C:\Users\demo\AppData\Local\GitHubDesktop\app-3.3.6\GitHubDesktop.exe)", {"GitHub Desktop"}, NONE, W},
        {R"(C:\Program Files\DBeaver\dbeaver.exe)", {"DBeaver 23.3.0 - report.sql"}, NONE, W},
        {R"(C:\Program Files\Wireshark\Wireshark.exe)", {"イーサネット", "capture_0412.pcapng"}, NONE, W},
        {R"(C:\Program Files (x86)\ffftp\FFFTP.exe)", {"FFFTP", "www.example.jp - FFFTP"}, NONE, W},
        {R"(C:\Program Files\MassiGra\MassiGra.exe)", {"{} - MassiGra"}, IMAGES, L},
        {R"(C:\Program Files\IrfanView\i_view64.exe)", {"{} - IrfanView"}, IMAGES, B},
        {R"(C:\Tools\clibor\Clibor.exe)", {"Clibor"}, NONE, B, GLANCE},
        {R"(C:\Tools\afxw\AFXW.EXE)", {"あふw", R"(C:\work\demo-app\ - あふw)"}, NONE, W},
        {R"(C:\Tools\te\TE64.exe)", {"ダウンロード - Tablacus Explorer", "資料 - Tablacus Explorer"}, NONE, B},
        {R"(C:\Program Files\Explzh\EXPLZH.EXE)", {"Explzh"}, NONE, B, GLANCE},
        {R"(C:\Tools\DF\DF.exe)", {"DF - 差分表示"}, NONE, W},
        {R"(C:\Program Files\Microsoft Office\root\Office16\MSACCESS.EXE)", {"顧客管理 : データベース - Access"},
         NONE, W},
        {R"(C:\Program Files\TeraPad\TeraPad.exe)", {"{} - TeraPad"}, TEXTS, B},
        {R"(C:\Program Files\Vim\vim91\gvim.exe)", {"{} (C:\\work) - GVIM"}, CODE, W},
        {R"(C:\Program Files\Android\Android Studio\bin\studio64.exe)", {"demo-mobile - MainActivity.kt"}, NONE,
         W},
        {R"(C:\pleiades\eclipse\eclipse.exe)", {"workspace - demo/src/{} - Eclipse IDE"}, CODE, W},
        {R"(C:\Program Files\JetBrains\PyCharm Community Edition 2023.3\bin\pycharm64.exe)",
         {"demo-tools - {}"}, CODE, W},
        {R"(C:\Program Files\PowerShell\7\pwsh.exe)", {"PowerShell 7"}, NONE, W},
        {R"(C:\Program Files (x86)\Microsoft Office\root\Office16\lync.exe)", {"Skype for Business"}, NONE, W},
        {R"(C:\Program Files\Cisco Spark\CiscoCollabHost.exe)", {"Webex", "Webex ミーティング"}, NONE, W},
        {R"(C:\Users\demo\AppData\Roaming\Telegram Desktop\Telegram.exe)", {"Telegram"}, NONE, L},
        {R"(C:\Program Files\iTunes\iTunes.exe)", {"iTunes"}, NONE, L},
        {R"(C:\Program Files (x86)\Windows Media Player\wmplayer.exe)", {"Windows Media Player"}, NONE, L},
        {R"(C:\Program Files\foobar2000\foobar2000.exe)", {"{} [foobar2000]"}, SONGS, L},
        {R"(C:\Program Files\WindowsApps\Microsoft.ZuneMusic_11.2312.6.0_x64__8wekyb3d8bbwe\Microsoft.Media.Player.exe)",
         {"メディア プレーヤー"}, NONE, L},
        {R"(C:\Program Files (x86)\Steam\steamapps\common\Dungeon Diary\DungeonDiary.exe)",
         {"ダンジョン日記", "ダンジョン日記 - 地下3階"}, NONE, L},
        {R"(C:\Program Files (x86)\Steam\steamapps\common\Circuit Racer\CircuitRacer.exe)", {"Circuit Racer"},
         NONE, L},
        {R"(C:\Games\PuzzleTower\PuzzleTower.exe)", {"パズルタワー"}, NONE, L},
        {R"(C:\Program Files\WindowsApps\Microsoft.MicrosoftSolitaireCollection_4.19.3190.0_x64__8wekyb3d8bbwe\Solitaire.exe)",
         {"Solitaire & Casual Games"}, NONE, L},
        {R"(C:\Games\ShogiDojo\ShogiDojo.exe)", {"将棋道場 - 対局中", "将棋道場"}, NONE, L},
        {R"(C:\Program Files\Blender Foundation\Blender 4.0\blender.exe)", {"Blender [C:\\work\\model.blend]"},
         NONE, L},
        {R"(C:\Program Files\Inkscape\bin\inkscape.exe)", {"logo.svg - Inkscape"}, NONE, B},
        {R"(C:\Program Files\Audacity\Audacity.exe)", {"録音_0412", "Audacity"}, NONE, L},
        {R"(C:\Program Files\paint.net\paintdotnet.exe)", {"{} - paint.net 5.0"}, IMAGES, B},
        {R"(C:\Program Files\SumatraPDF\SumatraPDF.exe)", {"{}.pdf - SumatraPDF"}, PDFS, B},
        {R"(C:\Program Files\Foxit Software\Foxit PDF Reader\FoxitPDFReader.exe)", {"{}.pdf - Foxit PDF Reader"},
         PDFS, W},
        {R"(C:\Users\demo\AppData\Local\Programs\Obsidian\Obsidian.exe)", {"{} - demo-vault - Obsidian"}, NOTES,
         B},
        {R"(C:\Users\demo\AppData\Local\Programs\Opera\opera.exe)", {"{} - Opera"}, WEB, L},
        {R"(C:\Program Files\BraveSoftware\Brave-Browser\Application\brave.exe)", {"{} - Brave"}, WEB, L},
        {R"(C:\Program Files\FileZilla FTP Client\filezilla.exe)", {"demo@ftp.example.jp - FileZilla"}, NONE,
         W},
        {R"(C:\Windows\SystemApps\Microsoft.Windows.StartMenuExperienceHost_cw5n1h2txyewy\StartMenuExperienceHost.exe)",
         {"スタート"}, NONE, B, GLANCE},
        {R"(C:\Windows\SystemApps\MicrosoftWindows.Client.CBS_cw5n1h2txyewy\SearchHost.exe)", {"検索"}, NONE, B,
         GLANCE},
        {R"(C:\Program Files\Microsoft OneDrive\OneDrive.exe)", {"Microsoft OneDrive"}, NONE, B, GLANCE},
        {R"(C:\Program Files (x86)\Dropbox\Client\Dropbox.exe)", {"Dropbox"}, NONE, B, GLANCE},
        {R"(C:\Program Files\CrystalDiskInfo\DiskInfo64.exe)", {"CrystalDiskInfo 9.2.1 x64"}, NONE, B, GLANCE},
        {R"(C:\Tools\kakeibo\Kakeibo.exe)", {"かんたん家計簿 - 2024年4月", "かんたん家計簿"}, NONE, L},
        {R"(C:\Tools\nenga\NengaMaker.exe)", {"年賀状作成 - 宛名面", "年賀状作成"}, NONE, L},
        {R"(C:\Program Files\Radio Tuner\RadioTuner.exe)", {"ラジオ チューナー - 放送中"}, NONE, L},
        {R"(C:\Users\demo\AppData\Local\Programs\Anki\anki.exe)", {"Anki - 英単語", "Anki"}, NONE, L},
    };
    std::vector<App> pool;
    // One app for each row, none skipped. The array goes away when the function returns, but the
    // literals and subject lists it points to last as long as the program.
    for (const auto& e : entries) pool.push_back(make_app(e));
    return pool;
}

}  // namespace

// Every caller gets the same vector, by const reference and valid until the program's statics are
// destroyed, so a reference to one of its apps may be kept as well.
const std::vector<App>& app_pool() {
    // Built at the first call, not at program start. The language lets one thread do it while
    // others that arrive meanwhile wait.
    static const std::vector<App> pool = build_pool();
    return pool;
}

// The lock screen is apart from the pool, so choosing from app_pool() never gives it; a caller has
// to ask for it here. Like the pool it is built once and shared.
const App& lock_app() {
    // The braces make a temporary Entry that lives until make_app() has returned, long enough,
    // since the App does not refer back to it. Its one form has no "{}", so the app has exactly
    // one title.
    static const App app = make_app({R"(C:\Windows\SystemApps\Microsoft.LockApp_cw5n1h2txyewy\LockApp.exe)",
                                     {"Windows 既定のロック画面"}, NONE, B, NORMAL});
    return app;
}

}  // namespace demo
