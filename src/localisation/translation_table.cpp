/*
 * Holds player-facing texts as compile-time tables and answers two lookups over them. A text
 * lookup scans the rows for the English key, then that row's entries for the language code, and
 * uses the row's English text when the code has no entry. A greeting lookup picks the language's
 * list, or the English one, and leaves the random choice to JsonData::getChipByID. The tables are
 * constant and have static storage, so returned views stay valid for the whole program and the
 * lookups need no setup or call order.
 */
#include "localisation/translation_table.h"

#include <algorithm>
#include <iterator>

namespace quibo {

namespace {

// The texts are UTF-8, byte for byte as the game shows them: trailing blanks, the "+1" of every
// "Health" text and the store-address placeholder of every "Hey guy" text are relied on by callers.

struct CodeText {
  // Compared whole and case-sensitively with the code from languageCodeFor. No list has an "EN"
  // entry, because English comes from the row's fallback. If a list held a code twice, the first
  // entry would win.
  std::string_view code;
  // Returned as it stands: nothing here trims it or fills in a placeholder. The view points at a
  // string literal and owns nothing.
  std::string_view text;
};

// Rows are filled by position, and key and fallback have the same type. Swapping the two still
// compiles, but it changes both what callers must ask for and what English players read.
struct TranslationRow {
  // Matched byte for byte, so trailing blanks count: "BEST: " finds its row, "BEST:" does not.
  // Keys are unique in kRows; a later duplicate would not be reached, as the scan stops at the
  // first match.
  std::string_view key;
  // The answer for "EN" and for a code without an entry in texts. It cannot be replaced by the
  // key, since the two may differ: the key "Health" gives "+1 Health".
  std::string_view fallback;
  // A view of one of the arrays below, which must have static storage to outlive it.
  std::span<const CodeText> texts;  // only the codes with a text of their own
};

// Unlike CodeText, this ties one code to several texts. A list must not be empty: getChipByID
// takes the drawn number modulo the list's size, and a size of zero would make that a division by
// zero.
struct GreetingList {
  std::string_view code;
  // The size of this span is the N in r mod N, so adding or removing a text shifts which draw
  // gives which greeting. With 8 texts a draw of 9 picks position 1; with 9 texts it picks
  // position 0.
  std::span<const std::string_view> texts;
};

// Level names.
constexpr CodeText kEasy[] = {
    {"AE", "سهل"},
    {"CA", "FÀCIL"},
    {"CN", "简单"},
    {"DE", "EINFACH"},
    {"DK", "LET"},
    {"ES", "FÁCIL"},
    {"FI", "HELPPO"},
    {"FR", "FACILE"},
    {"ID", "MUDAH"},
    {"IS", "קַל"},
    {"IT", "FACILE"},
    {"JP", "易い"},
    {"KR", "쉬운"},
    {"NL", "GEMAKKELIJK"},
    {"NO", "LETT"},
    {"PT", "FÁCIL"},
    {"RU", "ЛЕГКО"},
    {"SE", "LÄTT"},
    {"TH", "ง่าย"},
    {"UK", "ЛЕГКО"},
    {"VN", "DỄ DÀNG"},
};

// The CA, DE, DK, ES, ID, NO and PT entries repeat the row's fallback. Removing one would not
// change the present answer, but it would make that language follow any later edit of the English
// text.
constexpr CodeText kNormal[] = {
    {"AE", "عادي"},
    {"CA", "NORMAL"},
    {"CN", "正常"},
    {"DE", "NORMAL"},
    {"DK", "NORMAL"},
    {"ES", "NORMAL"},
    {"FI", "NORMAALI"},
    {"FR", "ORDINAIRE"},
    {"ID", "NORMAL"},
    {"IS", "נוֹרמָלִי"},
    {"IT", "NORMALE"},
    {"JP", "ノーマル"},
    {"KR", "표준"},
    {"NL", "NORMAAL"},
    {"NO", "NORMAL"},
    {"PT", "NORMAL"},
    {"RU", "ОБЫЧНЫЙ"},
    {"SE", "VANLIGT"},
    {"TH", "ปกติ"},
    {"UK", "ЗВИЧАЙНИЙ"},
    {"VN", "BÌNH THƯỜNG"},
};

// CA and FR share a text, as do ES and PT, yet each has its own entry. The lookup has no notion of
// related languages: without the PT entry, Portuguese would get the English "HARD", not the
// Spanish word.
constexpr CodeText kHard[] = {
    {"AE", "الصعب"},
    {"CA", "DUR"},
    {"CN", "硬"},
    {"DE", "SCHWER"},
    {"DK", "SVÆRT"},
    {"ES", "DIFÍCIL"},
    {"FI", "Kova"},
    {"FR", "DUR"},
    {"ID", "KERAS"},
    {"IS", "קָשֶׁה"},
    {"IT", "DIFFICILE"},
    {"JP", "ハード"},
    {"KR", "단단한"},
    {"NL", "MOEILIJK"},
    {"NO", "HARD"},
    {"PT", "DIFÍCIL"},
    {"RU", "ЖЕСТКИЙ"},
    {"SE", "HÅRD"},
    {"TH", "ยาก"},
    {"UK", "ТВЕРДО"},
    {"VN", "KHÓ"},
};

// For the key "STAR", a French device has the code "FR" and gets "ÉTOILE" from here. A device
// whose code is "EN" matches no entry, and the row's fallback "STAR" comes back instead.
constexpr CodeText kStar[] = {
    {"AE", "نجمة"},
    {"CA", "ESTRELLA"},
    {"CN", "星"},
    {"DE", "STAR"},
    {"DK", "STJERNE"},
    {"ES", "ESTRELLA"},
    {"FI", "TÄHTI"},
    {"FR", "ÉTOILE"},
    {"ID", "BINTANG"},
    {"IS", "כוכב"},
    {"IT", "STELLA"},
    {"JP", "スター"},
    {"KR", "별"},
    {"NL", "STER"},
    {"NO", "STJERNE"},
    {"PT", "ESTRELA"},
    {"RU", "ЗВЕЗДА"},
    {"SE", "STJÄRNA"},
    {"TH", "ดาว"},
    {"UK", "ЗІРКА"},
    {"VN", "NGÔI SAO"},
};

// Sizes of these views are in bytes, not letters: the CN text "战士" is two characters but six bytes
// of UTF-8. Code that cuts or pads a result by its size can split a character.
constexpr CodeText kCombatant[] = {
    {"AE", "مقاتل"},
    {"CA", "COMBATANT"},
    {"CN", "战士"},
    {"DE", "KÄMPFER"},
    {"DK", "KOMBATANT"},
    {"ES", "COMBATIENTE"},
    {"FI", "TAISTELIJA"},
    {"FR", "COMBATTANT"},
    {"ID", "PEJUANG"},
    {"IS", "לוֹחֶם"},
    {"IT", "COMBATTENTE"},
    {"JP", "戦闘員"},
    {"KR", "전투원"},
    {"NL", "STRIJDER"},
    {"NO", "KOMBATANT"},
    {"PT", "COMBATENTE"},
    {"RU", "БОРЬБА"},
    {"SE", "STRIDANDE"},
    {"TH", "ผู้ทำการรบ"},
    {"UK", "БОРОТЬБА"},
    {"VN", "CHIẾN BINH"},
};

// DK, NL and NO have the same word. That is no ambiguity, since entries are found by code and
// texts are not compared.
constexpr CodeText kKnight[] = {
    {"AE", "فارس"},
    {"CA", "CAVALLER"},
    {"CN", "骑士"},
    {"DE", "RITTER"},
    {"DK", "RIDDER"},
    {"ES", "CABALLERO"},
    {"FI", "RITARI"},
    {"FR", "CHEVALIER"},
    {"ID", "KSATRIA"},
    {"IS", "אַבִּיר"},
    {"IT", "CAVALIERE"},
    {"JP", "騎士"},
    {"KR", "기사"},
    {"NL", "RIDDER"},
    {"NO", "RIDDER"},
    {"PT", "CAVALEIRO"},
    {"RU", "Рыцарь"},
    {"SE", "RIDDARE"},
    {"TH", "อัศวิน"},
    {"UK", "ЛИЦАР"},
    {"VN", "HIỆP SỸ"},
};

// The CA, DK, FR, ID, NL and NO entries equal the key itself. A result identical to the key
// therefore does not mean that the key is unknown; only translatedText tells the two apart, by
// returning no value, while getChipByID returns the same string in both cases.
constexpr CodeText kSuperman[] = {
    {"AE", "سوبرمان"},
    {"CA", "SUPERMAN"},
    {"CN", "超人"},
    {"DE", "ÜBERMENSCH"},
    {"DK", "SUPERMAN"},
    {"ES", "SUPERHOMBRE"},
    {"FI", "SUPERMIES"},
    {"FR", "SUPERMAN"},
    {"ID", "SUPERMAN"},
    {"IS", "סוּפֶּרמֶן"},
    {"IT", "SUPERUOMO"},
    {"JP", "スーパーマン"},
    {"KR", "슈퍼맨"},
    {"NL", "SUPERMAN"},
    {"NO", "SUPERMAN"},
    {"PT", "SUPER HOMEN"},
    {"RU", "СУПЕРМАН"},
    {"SE", "STÅLMAN"},
    {"TH", "ซุปเปอร์แมน"},
    {"UK", "СУПЕРМЕН"},
    {"VN", "SIÊU NHÂN"},
};

// Menu labels; the prefixes keep their trailing blank where the language has one.
constexpr CodeText kMyScore[] = {
    {"AE", "نتيجتي:"},
    {"CA", "LA MEVA PUNTUACIÓ:"},
    {"CN", "我的分数："},
    {"DE", "MEINE PUNKTZAHL:"},
    {"DK", "MIN SCORE:"},
    {"ES", "MI PUNTAJE:"},
    {"FI", "MINUN TULOKSENI:"},
    {"FR", "MON SCORE:"},
    {"ID", "SKOR SAYA:"},
    {"IS", "התוצאה שלי:"},
    {"IT", "IL MIO PUNTEGGIO:"},
    {"JP", "私の成績："},
    {"KR", "내 점수:"},
    {"NL", "MIJN SCORE:"},
    {"NO", "MIN SKOR:"},
    {"PT", "MINHA PONTUAÇÃO:"},
    {"RU", "МОЯ ОЦЕНКА:"},
    {"SE", "MIN POÄNG:"},
    {"TH", "คะแนนของฉัน:"},
    {"UK", "МОЙ РЕЗУЛЬТАТ:"},
    {"VN", "ĐIỂM CỦA TÔI:"},
};

// The best score, shown in the first menu and the menu after a run; the number follows the text.
constexpr CodeText kBestScore[] = {
    {"AE", "أفضل نتيجة: "},
    {"CA", "RÈCORD: "},
    {"CN", "最高分："},
    {"DE", "REKORD: "},
    {"DK", "REKORD: "},
    {"ES", "RÉCORD: "},
    {"FI", "ENNÄTYS: "},
    {"FR", "RECORD : "},
    {"ID", "REKOR: "},
    {"IS", "שיא: "},
    {"IT", "RECORD: "},
    {"JP", "ベスト："},
    {"KR", "최고 점수: "},
    {"NL", "RECORD: "},
    {"NO", "REKORD: "},
    {"PT", "RECORDE: "},
    {"RU", "РЕКОРД: "},
    {"SE", "REKORD: "},
    {"TH", "คะแนนสูงสุด: "},
    {"UK", "РЕКОРД: "},
    {"VN", "KỶ LỤC: "},
};

// Each text ends in a colon followed by a blank, except CN and JP, which end in the full-width
// colon "：" without one. A caller that appends a value must not add a separator of its own. The
// key is in mixed case, so "SCORE: " finds no row.
constexpr CodeText kScore[] = {
    {"AE", "أحرز هدفا: "},
    {"CA", "Puntuació: "},
    {"CN", "得分了："},
    {"DE", "Ergebnis: "},
    {"DK", "Score: "},
    {"ES", "Puntuación: "},
    {"FI", "Pisteet: "},
    {"FR", "But: "},
    {"ID", "Skor: "},
    {"IS", "ציון: "},
    {"IT", "Punto: "},
    {"JP", "スコア："},
    {"KR", "점수: "},
    {"NL", "Score: "},
    {"NO", "Resultat: "},
    {"PT", "Ponto: "},
    {"RU", "Гол: "},
    {"SE", "Göra: "},
    {"TH", "คะแนน: "},
    {"UK", "Оцінка: "},
    {"VN", "Điểm số: "},
};

// A misspelt key raises no error. "Select skin" matches no row, so getChipByID hands it back as
// given and the label stays English in every language.
constexpr CodeText kSelectSkin[] = {
    {"AE", "تغيير الجلد"},
    {"CA", "Canvia de pell"},
    {"CN", "选择皮肤"},
    {"DE", "Haut wechseln"},
    {"DK", "Skift hud"},
    {"ES", "Cambio de piel"},
    {"FI", "Vaihda iho"},
    {"FR", "Changer de peau"},
    {"ID", "Ubah Kulit"},
    {"IS", "לשנות עור"},
    {"IT", "Cambiare pelle"},
    {"JP", "肌を変える"},
    {"KR", "스킨 변경"},
    {"NL", "Verander huid"},
    {"NO", "Bytt hud"},
    {"PT", "Mudar de pele"},
    {"RU", "Изменение кожи"},
    {"SE", "Ömsa skinn"},
    {"TH", "เปลี่ยนสกิน"},
    {"UK", "Зміна шкіри"},
    {"VN", "Thay đổi Style"},
};

// Lengths vary widely: "TAP TO PLAY" has 11 characters, the DE text 21. Nothing here shortens or
// wraps a text, so a label sized for the English one has to allow for more.
constexpr CodeText kTapToPlay[] = {
    {"AE", "اضغط للعب"},
    {"CA", "TOC PER JUGAR"},
    {"CN", "点击播放"},
    {"DE", "BERÜHRE UM ZU SPIELEN"},
    {"DK", "TAP FOR AT SPILE"},
    {"ES", "TOQUE PARA JUGAR"},
    {"FI", "NAPAUTA PELATAKSESI"},
    {"FR", "APPUYER POUR JOUER"},
    {"ID", "KETUK UNTUK BERMAIN"},
    {"IS", "הקש כדי לשחק"},
    {"IT", "TOCCA PER GIOCARE"},
    {"JP", "タップして再生"},
    {"KR", "플레이하려면 탭하세요"},
    {"NL", "TIK OM TE SPELEN"},
    {"NO", "Trykk for å spille"},
    {"PT", "TOQUE PARA JOGAR"},
    {"RU", "НАЖМИТЕ, ЧТОБЫ ИГРАТЬ"},
    {"SE", "TRYCK FÖR ATT SPELA"},
    {"TH", "แตะเพื่อเล่น"},
    {"UK", "КРАК, ЩОБ ГРАТИ"},
    {"VN", "NHẤP ĐỂ CHƠI"},
};

// The VN entry equals the fallback, so Vietnamese reads "LIVE" with or without it.
constexpr CodeText kLive[] = {
    {"AE", "حي"},
    {"CA", "VIURE"},
    {"CN", "生活"},
    {"DE", "LEBEN"},
    {"DK", "DIREKTE"},
    {"ES", "EN VIVO"},
    {"FI", "ELÄÄ"},
    {"FR", "VIVRE"},
    {"ID", "HIDUP"},
    {"IS", "לחיות"},
    {"IT", "VIVERE"},
    {"JP", "ライブ"},
    {"KR", "라이브"},
    {"NL", "LEVEN"},
    {"NO", "BO"},
    {"PT", "VIVER"},
    {"RU", "ЖИТЬ"},
    {"SE", "LEVA"},
    {"TH", "มีชีวิต"},
    {"UK", "ЖИВИЙ"},
    {"VN", "LIVE"},
};

// Extra lives; every text holds "+1", which the menu may replace.
constexpr CodeText kHealth[] = {
    {"AE", "+1 الصحة"},
    {"CA", "+1 Salut"},
    {"CN", "+1 生命"},
    {"DE", "+1 Gesundheit"},
    {"DK", "+1 Sundhed"},
    {"ES", "+1 Salud"},
    {"FI", "+1 Terveys"},
    {"FR", "+1 Santé"},
    {"ID", "+1 Kesehatan"},
    {"IS", "+1 בריאות"},
    {"IT", "+1 Salute"},
    {"JP", "体力+1"},
    {"KR", "+1 건강"},
    {"NL", "+1 Gezondheid"},
    {"NO", "+1 Helse"},
    {"PT", "+1 Saúde"},
    {"RU", "+1 Здоровье"},
    {"SE", "+1 Hälsa"},
    {"TH", "+1 สุขภาพ"},
    {"UK", "+1 здоров’я"},
    {"VN", "+1 Lượt"},
};

// A new language needs a case in languageCodeFor and an entry in each list like this one. A list
// that is missed causes no error: its row falls back to English, and the screen mixes two
// languages.
constexpr CodeText kViewAds[] = {
    {"AE", "شاهد الاعلانات"},
    {"CA", "Veure publicitat"},
    {"CN", "查看广告"},
    {"DE", "Werbung anzeigen"},
    {"DK", "Se reklame"},
    {"ES", "Ver publicidad"},
    {"FI", "Näytä mainonta"},
    {"FR", "Voir la publicité"},
    {"ID", "Lihat Periklanan"},
    {"IS", "צפה בפרסום"},
    {"IT", "Visualizza pubblicità"},
    {"JP", "広告を見る"},
    {"KR", "광고보기"},
    {"NL", "Bekijk advertenties"},
    {"NO", "Vis reklame"},
    {"PT", "Exibir publicidade"},
    {"RU", "Просмотр рекламы"},
    {"SE", "Visa reklam"},
    {"TH", "ดูโฆษณา"},
    {"UK", "Переглянути рекламу"},
    {"VN", "Xem quảng cáo"},
};

// The share message; it ends with the store-address placeholder in the language's own form.
constexpr CodeText kHeyGuy[] = {
    {"AE", "مرحبا ايها الشاب ! جرّب Quibo مجانًا على: iOS: ... Android: ..."},
    {"CA", "Hola noi ! Proveu Quibo gratuïtament a: iOS: ... Android: ..."},
    {"CN", "嘿，伙计！ 在以下位置免费尝试“ Quibo：iOS：... Android：..."},
    {"DE", "Hey Junge ! Probieren Sie Quibo kostenlos unter: iOS: ... Android: ..."},
    {"DK", "Hej fyr ! Prøv Quibo gratis på: iOS: ... Android: ..."},
    {"ES", "Hey! Chico ! Prueba Quibo gratis en: iOS: ... Android: ..."},
    {"FI", "Hei kaveri ! Kokeile Quibo ilmaiseksi: iOS: ... Android: ..."},
    {"FR", "Salut mec ! Essayez gratuitement Quibo sur: iOS: ... Android: ..."},
    {"ID", "Hai teman! Coba Quibo gratis di: iOS: ... Android: ..."},
    {"IS", "שלום בחור ! נסה Quibo בחינם ב: iOS: ... אנדרואיד: ..."},
    {"IT", "Hey amico ! Prova Quibo gratuitamente su: iOS: ... Android: ..."},
    {"JP", "ヘイ、あんた ！ Quiboを無料でお試しください：iOS: ... Android: ..."},
    {"KR", "안녕! Quibo를 무료로 사용해보십시오 : iOS : ... Android : ..."},
    {"NL", "Hey Dude ! Probeer Quibo gratis op: iOS: ... Android: ..."},
    {"NO", "Hei fyr ! Prøv Quibo gratis på: iOS: ... Android: ..."},
    {"PT", "Oi Cara ! Experimente Quibo gratuitamente em: iOS: ... Android: ..."},
    {"RU", "Эй, парень ! Попробуйте Quibo бесплатно на: iOS: ... Android: ..."},
    {"SE", "Hej kille ! Prova Quibo gratis på: iOS: ... Android: ..."},
    {"TH", "เฮ้! ลอง Quibo ฟรีที่: iOS: ... Android: ..."},
    {"UK", "Гей, хлопець! Спробуйте Quibo безкоштовно на: iOS: ... Android: ..."},
    {"VN", "Này bạn! Dùng thử Quibo miễn phí tại: iOS: ... Android: ..."},
};

// Boot status lines.
constexpr CodeText kUpdateNewVersion[] = {
    {"AE", "تحديث الإصدار الجديد؟"},
    {"CA", "Voleu actualitzar la versió nova?"},
    {"CN", "更新新版本？"},
    {"DE", "Neue Version aktualisieren?"},
    {"DK", "Opdater ny version?"},
    {"ES", "¿Actualizar nueva versión?"},
    {"FI", "Päivitetäänkö uusi versio?"},
    {"FR", "Mettre à jour la nouvelle version?"},
    {"ID", "Perbarui versi baru?"},
    {"IS", "לעדכן גרסה חדשה?"},
    {"IT", "Aggiornare la nuova versione?"},
    {"JP", "新しいバージョンを更新しますか？"},
    {"KR", "새 버전을 업데이트 하시겠습니까?"},
    {"NL", "Nieuwe versie updaten?"},
    {"NO", "Oppdatere ny versjon?"},
    {"PT", "Atualizar nova versão?"},
    {"RU", "Обновить новую версию?"},
    {"SE", "Uppdatera ny version?"},
    {"TH", "อัปเดตเวอร์ชันใหม่?"},
    {"UK", "Оновити нову версію?"},
    {"VN", "Cập nhật phiên bản mới?"},
};

// The key ends in three separate dots. A caller that passes the single ellipsis character "…"
// finds no row and gets its own text back untranslated.
constexpr CodeText kLoading[] = {
    {"AE", "جار التحميل..."},
    {"CA", "Carregant ..."},
    {"CN", "载入中..."},
    {"DE", "Wird geladen..."},
    {"DK", "Indlæser..."},
    {"ES", "Cargando..."},
    {"FI", "Ladataan..."},
    {"FR", "Chargement..."},
    {"ID", "Memuat..."},
    {"IS", "טעינה..."},
    {"IT", "Caricamento in corso..."},
    {"JP", "読み込んでいます..."},
    {"KR", "불러오는 중 ..."},
    {"NL", "Bezig met laden..."},
    {"NO", "Laster ..."},
    {"PT", "Carregando..."},
    {"RU", "Загрузка ..."},
    {"SE", "Läser in..."},
    {"TH", "กำลังโหลด ..."},
    {"UK", "Завантаження ..."},
    {"VN", "Đang tải..."},
};

// The menu's own texts beyond the level chooser's: the rating card's question and the empty
// leaderboard.
constexpr CodeText kRateQuibo[] = {
    {"AE", "قيّم Quibo"},
    {"CA", "Valora Quibo"},
    {"CN", "为 Quibo 评分"},
    {"DE", "Bewerte Quibo"},
    {"DK", "Bedøm Quibo"},
    {"ES", "Valora Quibo"},
    {"FI", "Arvioi Quibo"},
    {"FR", "Notez Quibo"},
    {"ID", "Beri nilai Quibo"},
    {"IS", "דרגו את Quibo"},
    {"IT", "Valuta Quibo"},
    {"JP", "Quiboを評価"},
    {"KR", "Quibo 평가하기"},
    {"NL", "Beoordeel Quibo"},
    {"NO", "Vurder Quibo"},
    {"PT", "Avalie o Quibo"},
    {"RU", "Оцените Quibo"},
    {"SE", "Betygsätt Quibo"},
    {"TH", "ให้คะแนน Quibo"},
    {"UK", "Оцініть Quibo"},
    {"VN", "Đánh giá Quibo"},
};

// A complete message rather than a prefix: no text here ends in a colon or a blank, so nothing is
// meant to be appended.
constexpr CodeText kNoScoresYet[] = {
    {"AE", "لا توجد نتائج بعد"},
    {"CA", "Encara no hi ha puntuacions"},
    {"CN", "暂无分数"},
    {"DE", "Noch keine Punkte"},
    {"DK", "Ingen point endnu"},
    {"ES", "Aún no hay puntuaciones"},
    {"FI", "Ei vielä pisteitä"},
    {"FR", "Pas encore de score"},
    {"ID", "Belum ada skor"},
    {"IS", "אין עדיין תוצאות"},
    {"IT", "Ancora nessun punteggio"},
    {"JP", "まだスコアがありません"},
    {"KR", "아직 점수가 없습니다"},
    {"NL", "Nog geen scores"},
    {"NO", "Ingen poeng ennå"},
    {"PT", "Ainda sem pontuações"},
    {"RU", "Пока нет очков"},
    {"SE", "Inga poäng än"},
    {"TH", "ยังไม่มีคะแนน"},
    {"UK", "Поки немає очок"},
    {"VN", "Chưa có điểm"},
};

// The online leaderboard card: its spans, the runs still pending, the display name and its refusals.
constexpr CodeText kToday[] = {
    {"AE", "اليوم"},
    {"CA", "Avui"},
    {"CN", "今天"},
    {"DE", "Heute"},
    {"DK", "I dag"},
    {"ES", "Hoy"},
    {"FI", "Tänään"},
    {"FR", "Aujourd'hui"},
    {"ID", "Hari ini"},
    {"IS", "היום"},
    {"IT", "Oggi"},
    {"JP", "今日"},
    {"KR", "오늘"},
    {"NL", "Vandaag"},
    {"NO", "I dag"},
    {"PT", "Hoje"},
    {"RU", "Сегодня"},
    {"SE", "Idag"},
    {"TH", "วันนี้"},
    {"UK", "Сьогодні"},
    {"VN", "Hôm nay"},
};

// The key has a small "w": "This Week" finds no row. ES and PT have equal texts but need both
// entries, as each code is looked up on its own.
constexpr CodeText kThisWeek[] = {
    {"AE", "هذا الأسبوع"},
    {"CA", "Aquesta setmana"},
    {"CN", "本周"},
    {"DE", "Diese Woche"},
    {"DK", "Denne uge"},
    {"ES", "Esta semana"},
    {"FI", "Tällä viikolla"},
    {"FR", "Cette semaine"},
    {"ID", "Minggu ini"},
    {"IS", "השבוע"},
    {"IT", "Questa settimana"},
    {"JP", "今週"},
    {"KR", "이번 주"},
    {"NL", "Deze week"},
    {"NO", "Denne uken"},
    {"PT", "Esta semana"},
    {"RU", "На этой неделе"},
    {"SE", "Denna vecka"},
    {"TH", "สัปดาห์นี้"},
    {"UK", "Цього тижня"},
    {"VN", "Tuần này"},
};

// The three span labels are independent rows. A translation missing from one of them would leave a
// single English label beside two translated ones.
constexpr CodeText kAllTime[] = {
    {"AE", "كل الأوقات"},
    {"CA", "De sempre"},
    {"CN", "总榜"},
    {"DE", "Allzeit"},
    {"DK", "Altid"},
    {"ES", "Histórico"},
    {"FI", "Kaikkien aikojen"},
    {"FR", "Tous les temps"},
    {"ID", "Sepanjang masa"},
    {"IS", "כל הזמנים"},
    {"IT", "Di sempre"},
    {"JP", "全期間"},
    {"KR", "전체 기간"},
    {"NL", "Aller tijden"},
    {"NO", "Totalt"},
    {"PT", "De sempre"},
    {"RU", "За всё время"},
    {"SE", "Genom tiderna"},
    {"TH", "ตลอดกาล"},
    {"UK", "За весь час"},
    {"VN", "Mọi thời đại"},
};

// A prefix like kScore, with the same endings: CN and JP close with the full-width colon and no
// blank, the others with a colon and a blank. With 3 appended, the fallback reads "Pending: 3" and
// the JP text "保留中：3".
constexpr CodeText kPending[] = {
    {"AE", "قيد الانتظار: "},
    {"CA", "Pendents: "},
    {"CN", "待上传："},
    {"DE", "Ausstehend: "},
    {"DK", "Afventer: "},
    {"ES", "Pendientes: "},
    {"FI", "Odottaa: "},
    {"FR", "En attente : "},
    {"ID", "Tertunda: "},
    {"IS", "ממתינים: "},
    {"IT", "In attesa: "},
    {"JP", "保留中："},
    {"KR", "대기 중: "},
    {"NL", "In afwachting: "},
    {"NO", "Venter: "},
    {"PT", "Pendentes: "},
    {"RU", "Ожидают: "},
    {"SE", "Väntar: "},
    {"TH", "รอดำเนินการ: "},
    {"UK", "Очікують: "},
    {"VN", "Đang chờ: "},
};

// The returned text depends on the session's language. Logic that has to recognise this refusal
// must test the key, since a comparison with the English words holds only where the fallback is
// used.
constexpr CodeText kNameNotAllowed[] = {
    {"AE", "الاسم غير مسموح"},
    {"CA", "Nom no permès"},
    {"CN", "名称不可用"},
    {"DE", "Name nicht erlaubt"},
    {"DK", "Navnet er ikke tilladt"},
    {"ES", "Nombre no permitido"},
    {"FI", "Nimi ei ole sallittu"},
    {"FR", "Nom non autorisé"},
    {"ID", "Nama tidak diizinkan"},
    {"IS", "השם אינו מותר"},
    {"IT", "Nome non consentito"},
    {"JP", "この名前は使えません"},
    {"KR", "사용할 수 없는 이름"},
    {"NL", "Naam niet toegestaan"},
    {"NO", "Navnet er ikke tillatt"},
    {"PT", "Nome não permitido"},
    {"RU", "Имя недопустимо"},
    {"SE", "Namnet är inte tillåtet"},
    {"TH", "ไม่อนุญาตชื่อนี้"},
    {"UK", "Ім'я неприпустиме"},
    {"VN", "Tên không được phép"},
};

// The key is shorter than the English text: callers ask for "Too many name changes" and English
// players read "Too many name changes, try later". Passing the full sentence as the key would
// match no row.
constexpr CodeText kTooManyNameChanges[] = {
    {"AE", "تغييرات كثيرة للاسم، حاول لاحقًا"},
    {"CA", "Massa canvis de nom, torna-ho a provar més tard"},
    {"CN", "改名次数过多，请稍后再试"},
    {"DE", "Zu viele Namensänderungen, später erneut versuchen"},
    {"DK", "For mange navneændringer, prøv senere"},
    {"ES", "Demasiados cambios de nombre, inténtalo más tarde"},
    {"FI", "Liian monta nimenmuutosta, yritä myöhemmin"},
    {"FR", "Trop de changements de nom, réessayez plus tard"},
    {"ID", "Terlalu sering ganti nama, coba lagi nanti"},
    {"IS", "יותר מדי שינויי שם, נסו מאוחר יותר"},
    {"IT", "Troppi cambi di nome, riprova più tardi"},
    {"JP", "名前の変更が多すぎます。後でもう一度お試しください"},
    {"KR", "이름 변경이 너무 많습니다. 나중에 다시 시도하세요"},
    {"NL", "Te veel naamswijzigingen, probeer het later"},
    {"NO", "For mange navneendringer, prøv senere"},
    {"PT", "Demasiadas alterações de nome, tente mais tarde"},
    {"RU", "Слишком много смен имени, попробуйте позже"},
    {"SE", "För många namnbyten, försök senare"},
    {"TH", "เปลี่ยนชื่อบ่อยเกินไป ลองใหม่ภายหลัง"},
    {"UK", "Забагато змін імені, спробуйте пізніше"},
    {"VN", "Đổi tên quá nhiều lần, hãy thử lại sau"},
};

// Entries stand in alphabetical order of their codes, as in the other lists, but the search is
// linear and does not rely on it. An entry added at the end would be found just the same.
constexpr CodeText kLeaderboardUnavailable[] = {
    {"AE", "لوحة الصدارة غير متاحة"},
    {"CA", "Classificació no disponible"},
    {"CN", "排行榜暂不可用"},
    {"DE", "Bestenliste nicht verfügbar"},
    {"DK", "Ranglisten er utilgængelig"},
    {"ES", "Clasificación no disponible"},
    {"FI", "Tulostaulu ei ole saatavilla"},
    {"FR", "Classement indisponible"},
    {"ID", "Papan peringkat tidak tersedia"},
    {"IS", "לוח התוצאות אינו זמין"},
    {"IT", "Classifica non disponibile"},
    {"JP", "ランキングを利用できません"},
    {"KR", "순위표를 사용할 수 없습니다"},
    {"NL", "Ranglijst niet beschikbaar"},
    {"NO", "Resultatlisten er utilgjengelig"},
    {"PT", "Classificação indisponível"},
    {"RU", "Таблица лидеров недоступна"},
    {"SE", "Topplistan är inte tillgänglig"},
    {"TH", "กระดานผู้นำไม่พร้อมใช้งาน"},
    {"UK", "Таблиця лідерів недоступна"},
    {"VN", "Bảng xếp hạng không khả dụng"},
};

// The limits 1 and 16 are written out in every translation and in the row's fallback, and nothing
// fills them in. A different name length means editing all 22 strings together. The key is just
// "Your name", without the limits.
constexpr CodeText kYourName[] = {
    {"AE", "اسمك (من 1 إلى 16 حرفًا)"},
    {"CA", "El teu nom (d'1 a 16 caràcters)"},
    {"CN", "你的名字（1 到 16 个字符）"},
    {"DE", "Dein Name (1 bis 16 Zeichen)"},
    {"DK", "Dit navn (1 til 16 tegn)"},
    {"ES", "Tu nombre (de 1 a 16 caracteres)"},
    {"FI", "Nimesi (1–16 merkkiä)"},
    {"FR", "Votre nom (1 à 16 caractères)"},
    {"ID", "Nama kamu (1 sampai 16 karakter)"},
    {"IS", "השם שלך (1 עד 16 תווים)"},
    {"IT", "Il tuo nome (da 1 a 16 caratteri)"},
    {"JP", "名前（1〜16文字）"},
    {"KR", "이름 (1~16자)"},
    {"NL", "Je naam (1 tot 16 tekens)"},
    {"NO", "Navnet ditt (1 til 16 tegn)"},
    {"PT", "O seu nome (de 1 a 16 caracteres)"},
    {"RU", "Ваше имя (от 1 до 16 символов)"},
    {"SE", "Ditt namn (1 till 16 tecken)"},
    {"TH", "ชื่อของคุณ (1 ถึง 16 ตัวอักษร)"},
    {"UK", "Ваше ім'я (від 1 до 16 символів)"},
    {"VN", "Tên của bạn (1 đến 16 ký tự)"},
};

// Where the device's network settings cannot be opened (a browser page): offline, and the game goes on.
constexpr CodeText kOffline[] = {
    {"AE", "أنت غير متصل. اللعبة مستمرة."},
    {"CA", "Sense connexió. El joc continua."},
    {"CN", "你已离线，游戏照常进行。"},
    {"DE", "Du bist offline. Das Spiel läuft weiter."},
    {"DK", "Du er offline. Spillet fortsætter."},
    {"ES", "Sin conexión. El juego continúa."},
    {"FI", "Olet offline-tilassa. Peli jatkuu."},
    {"FR", "Vous êtes hors ligne. Le jeu continue."},
    {"ID", "Kamu sedang offline. Permainan tetap berjalan."},
    {"IS", "אין חיבור לרשת. המשחק ממשיך."},
    {"IT", "Sei offline. Il gioco continua."},
    {"JP", "オフラインです。ゲームはそのまま遊べます。"},
    {"KR", "오프라인 상태입니다. 게임은 계속됩니다."},
    {"NL", "Je bent offline. Het spel gaat door."},
    {"NO", "Du er frakoblet. Spillet fortsetter."},
    {"PT", "Está offline. O jogo continua."},
    {"RU", "Нет сети. Игра продолжается."},
    {"SE", "Du är offline. Spelet fortsätter."},
    {"TH", "คุณออฟไลน์อยู่ เกมยังเล่นต่อได้"},
    {"UK", "Немає мережі. Гра триває."},
    {"VN", "Bạn đang ngoại tuyến. Trò chơi vẫn tiếp tục."},
};

// Every row with its fallback text, which is also the "EN" text.
constexpr TranslationRow kRows[] = {
    {"EASY", "EASY", kEasy},
    {"NORMAL", "NORMAL", kNormal},
    {"HARD", "HARD", kHard},
    {"STAR", "STAR", kStar},
    {"COMBATANT", "COMBATANT", kCombatant},
    {"KNIGHT", "KNIGHT", kKnight},
    {"SUPERMAN", "SUPERMAN", kSuperman},
    {"MY SCORE: ", "MY SCORE: ", kMyScore},
    {"BEST: ", "BEST: ", kBestScore},
    {"Score: ", "Score: ", kScore},
    {"Select Skin", "Select Skin", kSelectSkin},
    {"TAP TO PLAY", "TAP TO PLAY", kTapToPlay},
    {"LIVE", "LIVE", kLive},
    {"Health", "+1 Health", kHealth},
    {"View Ads", "View Ads", kViewAds},
    {"Hey guy", "Hey guy ! Try Quibo free at: iOS: ... Android: ...", kHeyGuy},
    {"Update new version ?", "Update new version ?", kUpdateNewVersion},
    {"Loading...", "Loading...", kLoading},
    {"Rate Quibo", "Rate Quibo", kRateQuibo},
    {"No scores yet", "No scores yet", kNoScoresYet},
    {"Today", "Today", kToday},
    {"This week", "This week", kThisWeek},
    {"All time", "All time", kAllTime},
    {"Pending: ", "Pending: ", kPending},
    {"Name not allowed", "Name not allowed", kNameNotAllowed},
    {"Too many name changes", "Too many name changes, try later", kTooManyNameChanges},
    {"Leaderboard unavailable", "Leaderboard unavailable", kLeaderboardUnavailable},
    {"Your name", "Your name (1 to 16 characters)", kYourName},
    {"Offline", "You are offline. The game plays on.", kOffline},
};

// Greetings by position: a draw picks position r mod N, so the order matters, and a repeated last
// text is meant (it raises that text's share). kGreetingsEN serves every code without a list.
constexpr std::string_view kGreetingsEN[] = {
    "Are you ready?",
    "Come on, guys!",
    "I'am hungry...",
    "Nice to see you",
    "How’s it going?",
    "How about you?",
    "Hey man, Hi",
    "What’s new?",
    "How are you? ",
    "Long time no see...",
    "Have a nice day!",
};

// Eight texts share 26 draws, and 26 = 3 * 8 + 2. Positions 0 and 1 therefore come up on 4 draws
// each (0, 8, 16, 24 and 1, 9, 17, 25), the other six on 3 each.
constexpr std::string_view kGreetingsAE[] = {
    "مرحبا",
    "السلام عليكم",
    "كيف حالك ؟",
    "فرصة سعيدة",
    "شكرا",
    "الحمد لله",
    "من فضلك",
    "أهلاً",
};

// Also eight texts, so the shares are those of kGreetingsAE. A draw of 20 gives 20 mod 8 = 4, the
// fifth text.
constexpr std::string_view kGreetingsCN[] = {
    "身体最近怎么样了？",
    "近况如何？",
    "很高兴认识你",
    "好久不见了",
    "认识你，我很高兴",
    "你好吗？",
    "请跟我走！",
    "您好",
};

// "Hallo" stands at positions 6 and 7, which are hit by the draws 6, 14, 22 and 7, 15, 23. That
// makes 6 of 26 draws, against 3 if it stood there once in a list of the same length.
constexpr std::string_view kGreetingsDE[] = {
    "Wie geht es dir?",
    "Guten Morgen",
    "Guten Tag",
    "Viel Glück",
    "Herzliche Glückwünsche",
    "Willkommen",
    "Hallo",
    "Hallo",
};

// With five texts, 26 = 5 * 5 + 1: position 0 gets 6 draws and the others 5 each. The repeated "¡
// Hola!" at positions 3 and 4 thus takes 10 of 26. Removing the repeat would change the modulus to
// 4 and move the share of every text.
constexpr std::string_view kGreetingsES[] = {
    "¿ Cómo está?",
    "Mucho gusto",
    "Por favor",
    "¡ Hola!",
    "¡ Hola!",
};

// Six texts give 26 = 4 * 6 + 2, so positions 0 and 1 get 5 draws each and the rest 4. The highest
// draw, 25, lands on position 1, "Bonjour".
constexpr std::string_view kGreetingsFR[] = {
    "Comment allez-vous?",
    "Bonjour",
    "Bonne journée!",
    "S'il vous plaît",
    "Content de vous voir",
    "Bienvenue",
};

// Six texts, with the same shares as kGreetingsFR: "Ciao" at position 0 answers the draws 0, 6,
// 12, 18 and 24. Swapping it with a text from position 2 or later would lower its share from 5
// draws to 4.
constexpr std::string_view kGreetingsIT[] = {
    "Ciao",
    "Salve",
    "Buona giornata!",
    "Piacere di conoscerti",
    "Benvenuto",
    "Incantato",
};

// The last two positions hold the same text and together take 6 of the 26 draws, while the first
// text takes 4. Merging them would leave seven texts and redistribute all the draws.
constexpr std::string_view kGreetingsJP[] = {
    "最近どう?",
    "久しぶり",
    "おげんきです か",
    "いってらっしゃい",
    "おかえりなさい",
    "いい てんきですね",
    "こんにちは",
    "こんにちは",
};

// Six texts without a repeat. The last one, at position 5, comes up for the draws 5, 11, 17 and
// 23.
constexpr std::string_view kGreetingsKR[] = {
    "즐겁게보내새요!",
    "잘지냈어요?",
    "만나서 반갑습니다.",
    "고맙습니다.",
    "도와주세요",
    "안녕하새요!",
};

// Five texts without a repeat: the first gets the draws 0, 5, 10, 15, 20 and 25, the others 5
// draws each.
constexpr std::string_view kGreetingsPT[] = {
    "Tem um bom dia!",
    "Muito obrigado",
    "Obrigada",
    "Por favor",
    "Olá",
};

// Eight texts, the last one doubled. A scripted draw of -3 also stays inside the list: -3 % 8 is
// -3 in C++, adding 8 gives 5, and position 5 is "Какие новости?".
constexpr std::string_view kGreetingsRU[] = {
    "Давненько вас не видел",
    "Не пропадайте",
    "Рад Вас снова видеть",
    "Как Ваши дела?",
    "Как успехи?",
    "Какие новости?",
    "Привет!",
    "Привет!",
};

// The link between a code and its greetings: an array that is defined above but not entered here
// would not be drawn for its language. Codes absent here, such as "CA", "DK", "TH" and "EN"
// itself, get kGreetingsEN, although the first three do have translations in the rows above.
constexpr GreetingList kGreetingLists[] = {
    {"AE", kGreetingsAE},
    {"CN", kGreetingsCN},
    {"DE", kGreetingsDE},
    {"ES", kGreetingsES},
    {"FR", kGreetingsFR},
    {"IT", kGreetingsIT},
    {"JP", kGreetingsJP},
    {"KR", kGreetingsKR},
    {"PT", kGreetingsPT},
    {"RU", kGreetingsRU},
};

}  // namespace

// Searches in two steps, first the key and then the code, and keeps their failures apart: an
// unknown key gives no value, a known key with an unknown code gives the English fallback.
// Greetings are not among the rows; getChipByID handles their key before it calls this.
std::optional<std::string_view> translatedText(std::string_view key, std::string_view code) {
  // A linear scan in table order. It compares the whole key, so neither a prefix nor different
  // letter case matches.
  const auto row = std::find_if(std::begin(kRows), std::end(kRows),
                                [&](const TranslationRow& r) { return r.key == key; });
  // Must come before the code search, which dereferences row. getChipByID turns the missing value
  // into the key itself through value_or, which is how texts that are not keys pass through
  // unchanged.
  if (row == std::end(kRows)) return std::nullopt;
  // Searches the entries of the found row only, so the same code in other rows plays no part.
  const auto own = std::find_if(row->texts.begin(), row->texts.end(),
                                [&](const CodeText& t) { return t.code == code; });
  // For "Offline" with the code "FR" this returns the French sentence; with "EN" no entry matches
  // and the result is "You are offline. The game plays on.", not the key.
  return own == row->texts.end() ? row->fallback : own->text;
}

// Returns the whole list instead of one text, so the caller can take the modulus from its size.
// The result is not empty for any code, known or not, which getChipByID relies on when it divides
// by that size.
std::span<const std::string_view> greetingsFor(std::string_view code) {
  // The codes in kGreetingLists are unique, so the first match is the only one.
  const auto list = std::find_if(std::begin(kGreetingLists), std::end(kGreetingLists),
                                 [&](const GreetingList& l) { return l.code == code; });
  // The array is turned into a span explicitly, so both branches yield the same type. For the code
  // "SE" no list matches, and the result views the 11 English texts; there 26 = 2 * 11 + 4, so the
  // first four come up on 3 draws each and the other seven on 2.
  return list == std::end(kGreetingLists) ? std::span<const std::string_view>(kGreetingsEN) : list->texts;
}

}  // namespace quibo
