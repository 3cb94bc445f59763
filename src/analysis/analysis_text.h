// Every text the analysis writes to the log, and every step name it stores in `locationLabel`,
// byte for byte as the system writes them.
#ifndef UDCSPLIT_ANALYSIS_ANALYSIS_TEXT_H_
#define UDCSPLIT_ANALYSIS_ANALYSIS_TEXT_H_

#include <string_view>

namespace udcsplit::analysis_text {

// The analysis loop.
inline constexpr std::string_view kPassLabel = "Sorelemzes";
inline constexpr std::string_view kRestToAnalyse = "Az elemzendo sor: ";
// Logged once by AnalyseRest after its loop, whatever ended it: also when no dispatch row holds
// and `rest` still has characters in it.
inline constexpr std::string_view kLineEnd = "Elfogyott a sor.";
// Announces another pass, not another component. After the main number of "5::" the restart strips
// both colons, so the next pass finds `rest` empty and ends the line at once.
inline constexpr std::string_view kRestart = "Most ujrakezdjuk a sorelemzest.";

// Main-table number.
inline constexpr std::string_view kMainLabel = "Fotablazati szam";
inline constexpr std::string_view kMainStart = "Ez a sor egy fotablazati szammal kezdodik.";
inline constexpr std::string_view kMainScanStartLabel =
    "Fotablazati szam veget kereso ciklus kezdete";
// Stored only from position 2 on, just before rows are evaluated, a key is taken or the scan ends;
// a row that holds replaces it with its own label.
inline constexpr std::string_view kMainScanNextLabel =
    "Fotablazati szam veget kereso ciklus - next a";
inline constexpr std::string_view kMainEndLabel = "fotablazat vege";
inline constexpr std::string_view kMainRestartLabel = "fotablazatvege2";

// Place.
inline constexpr std::string_view kPlaceLabel = "Foldrajzi alosztas";
inline constexpr std::string_view kPlaceStart = "Ez a sor foldrajzi alosztassal kezdodik.";
// In force during the one scan that looks for all three signs, not just for "+".
inline constexpr std::string_view kPlacePlusLabel = "FoldrajziTovabb";
inline constexpr std::string_view kPlacePlus = "Plusz jel a foldrajzi alosztasban!";
// "(439+44)" gives "(439)" here and "(44)" as the second place. Only the first "+" splits, so
// "(4+5+6)" leaves "(5+6)" as the second.
inline constexpr std::string_view kPlaceFirst = "Az elso foldrajzi jelzet: ";
inline constexpr std::string_view kPlaceSecond = "A masodik foldrajzi jelzet: ";
inline constexpr std::string_view kPlaceEqualsLabel = "EgyenlosegjelesFoldrajzi";
inline constexpr std::string_view kPlaceEquals = "Egyenlosegjel a foldrajzi alosztasban!";
// "(439=20)" gives "(439)" here; the other part, "(=20)", is logged with kEthnicAux.
inline constexpr std::string_view kPlaceElement = "A foldrajzi jelzetelem: ";
// Also the step name under which a place without any sign is written, since each sign's label is
// stored before its test.
inline constexpr std::string_view kPlaceHyphenLabel = "KotojelesFoldrajzi";
inline constexpr std::string_view kPlaceHyphen = "Kotojeles alosztas!";
inline constexpr std::string_view kPlaceBase = "Az alapjelzet: ";
// The part after the hyphen gets "(1-" in front: "(4-11)" is written as "(4)" and then "(1-11)".
inline constexpr std::string_view kPlaceWithin = "A foldrajzon beluli alosztas: ";

// Language and ethnic grouping. The ethnic line is also the place handler's "=" part.
inline constexpr std::string_view kLanguageLabel = "Nyelvi alosztas";
inline constexpr std::string_view kLanguageStart = "Ez a sor egy nyelvi alosztassal kezdodik.";
inline constexpr std::string_view kLanguageNextLabel = "NyelviTovabb";
// A second "=" starts the next auxiliary: "=111=20" gives "=111", and "=20" is left for the next
// pass.
inline constexpr std::string_view kLanguageAux = "A nyelvi alosztas: ";
inline constexpr std::string_view kEthnicLabel = "Nepi alosztas";
inline constexpr std::string_view kEthnicStart = "Ez a sor nepi alosztassal kezdodik.";
inline constexpr std::string_view kEthnicAux = "A nepi alosztas: ";

// Form.
inline constexpr std::string_view kFormLabel = "Formai alosztas";
inline constexpr std::string_view kFormStart = "Ez a sor egy formai alosztassal kezdodik.";
// Stored before the colon is tested for, so a plain form is written under it too.
inline constexpr std::string_view kFormColonLabel = "KettospontosFormai";
inline constexpr std::string_view kFormColon = "Kettospontos viszonyitas a formai alosztasban.";
inline constexpr std::string_view kFormMainPart = "A formai alosztas fotablazati resze: ";
// Logged before the put-back, which has to wait until the auxiliary is cut off `rest`: "(0:63)=20"
// becomes "63=20". For "(0:)" the line is logged but nothing is put back.
inline constexpr std::string_view kFormPutBack =
    "Ezt kulon kell megvizsgalni, visszairjuk az elemzesre varo sorba.";
inline constexpr std::string_view kFormReaderLabel = "olvasoi kategoria eszlelese";
inline constexpr std::string_view kFormReader = "Dokumentum specialis olvasoi kategoria reszere.";
inline constexpr std::string_view kFormBookLabel = "Konyv a formain belul";
inline constexpr std::string_view kFormBook = "Konyv.";
inline constexpr std::string_view kFormPeriodicalLabel = "Folyoirat a formain belul";
inline constexpr std::string_view kFormPeriodical = "Idoszaki kiadvany.";
// The first four characters and the closing parenthesis go and a hyphen comes in front:
// "(02.053.2)" is written as "(02)" and then "-053.2".
inline constexpr std::string_view kFormPersonal = "Szemelyi alosztas: ";
inline constexpr std::string_view kFormEndLabel = "FormaiVege";

// Name and time.
inline constexpr std::string_view kNameLabel = "Nev alosztas";
inline constexpr std::string_view kNameStart = "Ez a sor egy nev alosztassal kezdodik.";
inline constexpr std::string_view kNameEndLabel = "Nevalosztas vege";
inline constexpr std::string_view kNameAux = "A nev alosztas: ";
inline constexpr std::string_view kTimeLabel = "Ido alosztas";
inline constexpr std::string_view kTimeStart = "Ez a sor egy ido alosztassal kezdodik.";
inline constexpr std::string_view kTimeEndLabel = "Ido alosztas vege";
inline constexpr std::string_view kTimeAux = "Az ido alosztas: ";

// Characteristic and point of view.
inline constexpr std::string_view kCharacteristicLabel = "Ismerv alosztas";
inline constexpr std::string_view kCharacteristicStart =
    "Ez a sor egy ismerv alosztassal kezdodik.";
inline constexpr std::string_view kCharacteristicRest = "Az aktualis sor: ";
// Soon replaced: CheckAnalogy stores its own label, which stays in force while the auxiliary is
// written.
inline constexpr std::string_view kCharacteristicEndLabel = "Ismerv alosztas vege";
// Logged after the analogy check, so the problem line of a match comes before the auxiliary it
// concerns.
inline constexpr std::string_view kCharacteristicAux = "Az ismerv alosztas: ";
inline constexpr std::string_view kPointOfViewLabel = "Szempont alosztas";
inline constexpr std::string_view kPointOfViewStart =
    "Ez a sor egy szempont szerinti alosztassal kezdodik.";
inline constexpr std::string_view kPointOfViewEndLabel = "Szempont alosztas vege";
inline constexpr std::string_view kPointOfViewAux = "A szempont szerinti alosztas: ";
inline constexpr std::string_view kPointOfViewBackLabel = "Vissza a szempont alosztasbol";
inline constexpr std::string_view kAnalogyLabel = "Szempont analogia";
inline constexpr std::string_view kAnalogy =
    "Szempont analogia. Levalasztjuk a fotablazati szamot.";

}  // namespace udcsplit::analysis_text

#endif  // UDCSPLIT_ANALYSIS_ANALYSIS_TEXT_H_
