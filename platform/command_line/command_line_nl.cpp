// The command line's words in Dutch: the table anglestep-nl links.
#include "platform/command_line/command_line_texts.h"

namespace anglestep {

namespace {

// Holds each Dutch phrase in one constant table and hands it out by reference through
// command_line_texts(), so that code asking for a phrase names a member and never a language. The
// members range from whole blocks of help to fragments such as " en " that only make sense inside
// a longer sentence. Numbered marks such as %1 stand for values to be filled in, so the text does
// no formatting itself. Option names, script commands, key names and values such as on, off, raw
// and cone stay untranslated, because they are words the user has to type literally.
const CommandLineTexts dutch{
    .usage = R"(Gebruik: %1 [OPTIE]...
Een punt loopt rond een cirkel in stappen van de hoek die je intypt: een
rationale stap sluit zich tot een eindige figuur, een irrationale herhaalt
zich nooit.

Bij de vragen: typ de hoekstap in graden (0 beëindigt het programma), daarna
'.' voor punten of iets anders voor stralen. Terwijl het punt loopt, wisselt
SPATIE tussen tekenen en wissen; elke andere toets vraagt om een nieuwe hoek.

Opties:
)",
    .option_help = R"(  --help              toont deze tekst en stopt
)",
    .option_version = R"(  --version           toont de versie en stopt
)",
    .option_scale = R"(  --scale N           vergroting van het venster, een geheel getal (standaard:
                      2, of de grootste die op het bureaublad past; een
                      grotere N wordt daartoe verkleind)
)",
    .option_fullscreen = R"(  --fullscreen        begint op het volledige scherm
)",
    .option_fill = R"(  --fill              vergroot het beeld zo ver als scherm of venster toelaat
                      (vorm behouden, randen scherp), niet alleen met hele
                      veelvouden (Ctrl+F8)
)",
    .option_readout_strip = R"(  --readout-strip     begint met de uitleg naast het beeld (Ctrl+F6)
)",
    .option_no_config = R"(  --no-config         leest en schrijft de instellingen van het venster niet:
                      de snelheid, vergroting, het volledige scherm, het
                      vullen en de uitleg die in het venster gekozen zijn,
                      en of het overzicht van de toetsen al eens open was
                      (dan blijft de regel over Ctrl+F1 weg), staan in
                      $XDG_CONFIG_HOME/anglestep/settings
                      (~/.config/anglestep/settings), voor beide edities; de
                      opdrachtregel gaat daarboven
)",
    .option_speed = R"(  --speed N|max       hoe vaak per seconde het programma in het venster naar
                      het toetsenbord kijkt, één keer per stap (standaard
                      2000); max wacht nooit; typen en de deuntjes houden
                      hun eigen tempo
)",
    .option_speaker = R"(  --speaker raw|cone  de kale blokgolf, of (standaard) door een filter dat
                      klinkt als de conus van een kleine luidspreker
)",
    .option_script = R"(  --script BESTAND    typt de toetsen van een toetsenscript (- voor
                      standaardinvoer); in een venster neemt het echte
                      toetsenbord het daarna over
)",
    .option_lessons = R"(  --lessons           noemt de lessen, een per regel: de naam en de titel
)",
    .option_lesson = R"(  --lesson NAAM       speelt een les: een toetsenscript met bijschriften voor
                      een klas, meegeleverd met het programma (in plaats van
                      --script); in een venster gaat PageDown verder bij elke
                      pauze
)",
    .option_headless = R"(  --headless          geen venster en geen geluidskaart: virtuele tijd, en het
                      programma stopt als het script op is
)",
    .option_shot = R"(  --shot BESTAND.png  met --headless: bewaart het beeld zoals het aan het eind
                      staat (- voor standaarduitvoer, net als bij --notes en
                      --audio)
)",
    .option_notes = R"(  --notes BESTAND     met --headless: schrijft elke noot op zodra die begint,
                      en elke keer dat de notenspeler terugkeert ("note T
                      DIVISOR SOUNDED SILENT", "return T"; T in tikken van de
                      speler van 2048 / 1193180 s)
)",
    .option_audio = R"(  --audio BESTAND.wav  met --headless: het geluid van de luidspreker, 48 kHz,
                      16 bit, mono
)",
    .option_readout = R"(  --readout BESTAND   met --headless: elke wandeling als JSON Lines, een record
                      "walk" als die begint (de ingetypte hoek als exacte
                      breuk van een hele omwenteling) en een record "end" als
                      die eindigt (stappen, hoek, waar het punt bijna terug
                      is, de bogen tussen de punten)
)",
    .option_clock = R"(  --clock UU:MM:SS[.d]  met --headless: de tijd van de dag bij het begin
                      (12:00:00)
)",
    .option_ready_fd = R"(  --ready-fd N        schrijft "ready" naar de open descriptor N zodra alles
                      klaar is om te beginnen, en sluit die dan (voor scripts
                      die het programma een signaal sturen)
)",
    .option_gif = R"(  --gif BESTAND.gif   het verloop als bewegende GIF, zoals het scherm het liet
                      zien
)",
    .option_gif_fps = R"(  --gif-fps N         het aantal beelden per seconde van de tijd van het
                      programma, 1 tot 50 (25)
)",
    .option_gif_steps = R"(  --gif-steps N       bij --speed max een beeld om de N stappen (100)
)",
    .option_gif_once = R"(  --gif-once          de GIF speelt één keer af in plaats van steeds opnieuw
)",
    .option_record_keys = R"(  --record-keys BESTAND  in het venster: schrijft op welke toetsen het
                      toetsenbord bereikten, en hoe vaak er tussendoor naar
                      het toetsenbord is gekeken, als een toetsenscript dat
                      met --headless --script BESTAND hetzelfde beeld geeft
)",
    .option_quiet = R"(  --quiet             geen voortgangsregel in de terminal met --headless
)",
    .option_compare = R"(  --compare           twee programma's naast elkaar, elk met eigen toetsen,
                      beeld en readout; in het venster gaat het toetsenbord
                      naar één kant (de balk eronder licht op), Ctrl+Links en
                      Ctrl+Rechts schuiven het naar links, naar beide en naar
                      rechts, een tik op een beeld geeft het dat beeld, en
                      samen begonnen wandelingen blijven gelijk op (één
                      snelheid, Pause houdt beide vast, Ctrl+F9 zet bij beide
                      een stap); met --headless krijgt de linker
                      --script en de rechter --script-right (in een script
                      wijzen "side left", "side right", "side both" ze aan),
                      en elke kant stopt als zijn script op is
)",
    .option_compare_with = R"(  --compare-with nl|en  hetzelfde, met die uitgave rechts
)",
    .option_script_right = R"(  --script-right BESTAND  met --headless: het toetsenscript van rechts
)",
    .option_shot_left = R"(  --shot-left BESTAND.png  met --headless: het beeld van links (--shot
                      bewaart ze naast elkaar, 1280 x 480)
)",
    .option_shot_right = R"(  --shot-right BESTAND.png  met --headless: het beeld van rechts
)",
    .usage_end = R"(Elke uitvoer wordt helemaal of helemaal niet geschreven: eerst naast zijn
naam, dan op zijn plaats gezet; een apparaat, een FIFO of - (standaarduitvoer)
krijgt de uitvoer op het moment zelf.

Toetsen in het venster (ze bereiken het programma nooit):
  Ctrl+F1             toont of verbergt het overzicht van deze toetsen
  Alt+Enter           volledig scherm aan of uit
  Ctrl+F8             vult het scherm, of hele veelvouden met zwarte randen
  Ctrl+F5, Ctrl+F10   bewaart het beeld als PNG in de huidige map
  Ctrl+F6             toont of verbergt de uitleg naast het beeld: waarom de
                      figuur zich sluit (de ingetypte hoek als breuk van een
                      hele omwenteling), de stappen, waar het punt bijna
                      terug is en de bogen
  Ctrl+F7             begint of stopt een GIF-opname in de huidige map
  Ctrl+F11, Ctrl+F12  langzamer, sneller: 1, 2, 5, 10, 20, 50, ... 1000000
                      keer per seconde, dan max
  Ctrl+Home           lessnelheid, 2 stappen per seconde; nogmaals: de
                      snelheid van daarvoor
  Ctrl+End            volle snelheid (max); nogmaals: de snelheid van daarvoor
  Ctrl+Delete         het vergrootglas aan of uit: het beeld rond het nieuwste
                      punt vier keer zo groot
  Ctrl+Insert         een kring om het nieuwste punt en het aantal stappen in
                      grote cijfers aan of uit (vanzelf aan tot 20 per seconde)
  Ctrl+F2             toont of verbergt hoeken om te proberen (die van de
                      lessen en een paar bekende); een cijfer typt er een
  Ctrl+Up, Ctrl+Down  typt voor je de volgende hoek omhoog of omlaag, een
                      eenheid van de laatste decimaal (Shift: een tiende
                      daarvan), in de stijl van de wandeling: tijdens een
                      wandeling of bij een lege vraag om de hoek
  PageDown            tijdens een les (--lesson, of een script dat met next
                      pauzeert): gaat verder bij een pauze
  PageUp              tijdens een les: terug naar de pauze ervoor, met het
                      beeld zoals het daar was
  Ctrl+Break          stopt het programma (Ctrl+Scroll Lock doet hetzelfde);
                      tijdens een wandeling bij de volgende toets
  Pause               pauzeert het programma tot de volgende toets
  Ctrl+F9             bij pauze: één stap (één stip of straal) en weer
                      pauze; anders: pauzeert

Toetsenscript, één stap per regel ('#' begint een opmerking):
  type "TEKST"        de tekens als toetsaanslagen; \" \\ \t \r (Enter)
                      \e (Esc) \b (Backspace) \xHH voor bijzondere tekens
  key NAAM ...        één toetsaanslag per naam: a-z 0-9 space enter esc
                      backspace tab left right up down home end pgup pgdn
                      insert delete f1-f12 en - = [ ] ; ' ` \ , . /, elk
                      eventueel met shift+, ctrl+ of alt+ ervoor; ctrl+break
                      is de Break-toets
  idle N              het programma kijkt N keer naar het toetsenbord en ziet
                      geen toets
  wait SECONDEN       het programma ziet geen toets tot er zoveel virtuele tijd
                      voorbij is
  shot BESTAND.png    bewaart het beeld zoals het er staat

Omgeving (oude pc-instellingen, als NAAM=Y of NAAM=N; geen ervan is nodig):
  87=N                rekent in software, als zonder rekenprocessor
  CGASNOWCHK=Y        test als voor een oude kleurenkaart: fout 5 bij de start
  VGA=Y               neemt een scherm van 640 x 480 aan zonder te kijken
  HERC=Y, 101KEY=N    doen hier niets: geen monochroom scherm, alle toetsen
  XDG_CONFIG_HOME     de map van de vensterinstellingen (zie --no-config)
Afsluitstatus: 0, of het foutnummer na een foutmelding van het programma, 2
bij een verkeerde optie, een verkeerd toetsenscript of uitvoerbestand of als
schrijven mislukt, en 128 + het nummer van het signaal na SIGINT (130),
SIGTERM (143) of SIGHUP (129).
)",
    .try_help = "Typ '%1 --help' voor meer uitleg.",

    .takes_no_value = "bij %1 hoort geen waarde",
    .ready_fd_number = "--ready-fd verwacht een descriptornummer vanaf 3",
    .ready_fd_closed = "--ready-fd %1: er is geen open descriptor met dat nummer",
    .needs_file_name = "%1 verwacht een bestandsnaam",
    .gif_fps_range = "--gif-fps verwacht een geheel aantal beelden per seconde van 1 tot 50",
    .gif_steps_range = "--gif-steps verwacht een geheel aantal stappen van 1 tot 1000000",
    .scale_range = "--scale verwacht een geheel getal van 1 tot 16",
    .speed_missing = "--speed verwacht een aantal keer per seconde, of max",
    .speed_range = "--speed verwacht een geheel getal van 1 tot 1000000, of max",
    .clock_missing = "--clock verwacht een tijd van de dag, UU:MM:SS[.decimalen]",
    .clock_bad = "--clock verwacht een tijd van de dag, UU:MM:SS[.decimalen]: '%1'",
    .speaker_values = "--speaker verwacht raw of cone",
    .unknown_option = "onbekende optie %1",
    .window_only = "%1: alleen voor het venster, niet samen met --headless",
    .and_word = " en ",
    .headless_only = "--shot, --notes, --audio en --readout horen bij --headless (in het venster bewaart Ctrl+F5 "
                     "het beeld)",
    .script_right_window = "--script-right hoort bij --headless; in het venster voedt één --script beide (side left, side right, side both)",
    .compare_with_values = "--compare-with verwacht nl of en",
    .compare_no_sound = "--audio en --notes nemen het geluid van één programma op: niet samen met --compare",
    .compare_script_sides = "--script-right: --script spreekt de rechterkant al aan (side right, side both)",
    .compare_does_not_fit = "twee beelden naast elkaar vragen %1 x %2 pixels scherm; dit scherm heeft %3 x %4",
    .compare_window_lacks = "%1: het venster met twee programma's naast elkaar heeft dat niet (met --headless neemt --gif beide op)",
    .compare_apart = "uit elkaar na %1 stappen",
    .compare_apart_one = "uit elkaar na 1 stap",
    .gif_steps_unused = "--gif-steps telt alleen bij --speed max; tot de snelheid max is, krijgt de GIF --gif-fps "
        "beelden per seconde",

    .cannot_write_stdout = "kan niet naar standaarduitvoer schrijven",
    .cannot_write = "kan '%1' niet schrijven: %2",
    .write_error = "schrijffout",
    .stdout_closed = "standaarduitvoer is gesloten",
    .link_loop = "de symbolische koppelingen verwijzen in een kring naar elkaar",
    .foreign_link = "het is een symbolische koppeling van een andere gebruiker in een map waarin iedereen mag schrijven, "
        "en zo'n koppeling wordt niet gevolgd",
    .is_folder = "het is een map",
    .folder_missing = "de map '%1' bestaat niet",
    .not_a_folder = "'%1' is geen map",
    .folder_not_writable = "in de map '%1' mag niet geschreven worden (%2)",
    .never_opened = "het is nooit geopend",
    .same_file = "%1 noemt hetzelfde bestand als %2: '%3'",
    .sound_too_long = "het geluid past niet in een WAV-bestand",
    .no_sample_rate = "geen samplefrequentie",
    .gif_failed = "het maken van de GIF is mislukt: %1",
    .unknown_error = "onbekende fout",
    .no_free_name = "kan geen vrije bestandsnaam vinden in '%1'",
    .picture_not_saved = "het beeld is niet bewaard: %1",
    .picture_saved = "beeld bewaard als %1",
    .recording_started = "de GIF wordt opgenomen (Ctrl+F7 stopt de opname)",
    .recording_not_saved = "de opname is niet bewaard: %1",
    .recording_saved = "opname bewaard als %1 (%2)",

    .no_sound = "geen geluid (%1); de noten duren even lang, maar in stilte",
    .no_window = "kan geen venster openen %1 (%2); --headless werkt zonder venster",
    .where_driver = "met het SDL-videostuurprogramma '%1'",
    .where_x = "op beeldscherm '%1'",
    .where_wayland = "op het Wayland-beeldscherm '%1'",
    .where_nowhere = "(geen beeldscherm: DISPLAY is niet ingesteld)",
    .window_failed = "kan het venster niet openen: %1",
    .scale_too_large = "--scale %1 past niet op het bureaublad (%2 x %3); --scale %4 wordt gebruikt",
    .x_error_ignored = "X-protocolfout %1 (verzoek %2) genegeerd",

    .title_speed = "snelheid %1",
    .title_held = "gepauzeerd (Ctrl+F9: één stap)",
    .title_recording = "opname",

    .settings_ignored = "%1: %2; de instellingen daarin worden deze keer niet gebruikt en niet gewijzigd",
    .settings_line = "regel %1: %2",
    .settings_not_setting = "geen instelling (sleutel = waarde)",
    .settings_unknown = "onbekende instelling %1 (de instellingen: speed, scale, fullscreen, fill, readout-strip, hint)",
    .settings_twice = "%1 staat er twee keer in",
    .settings_bad_value = "%1 verwacht %3, niet %2",
    .settings_speed_values = "een geheel getal van 1 tot 1000000 of max",
    .settings_scale_values = "een geheel getal van 1 tot 16",
    .settings_switch_values = "on of off",
    .settings_too_long = "te lang voor een instellingenbestand",
    .settings_not_a_file = "geen gewoon bestand",
    .settings_not_saved = "de instellingen van het venster zijn niet bewaard: %1",
    .settings_unsafe = "%1; de instellingen van het venster worden deze keer niet gelezen en niet bewaard",
    .settings_folder_open = "in de map '%1' mogen andere gebruikers schrijven",
    .settings_folder_foreign = "de map '%1' is van een andere gebruiker",
    .settings_link_foreign = "'%1' is een symbolische koppeling van een andere gebruiker",

    .help_hint = "Ctrl+F1: de toetsen (snelheid, pauze, volledig scherm)",
    .help_keys = "Toetsen in het venster (Ctrl+F1 nogmaals: weg)\n"
                 "Alt+Enter           volledig scherm aan / uit\n"
                 "Ctrl+F8             scherm vullen / hele veelvouden\n"
                 "Ctrl+F5, Ctrl+F10   beeld bewaren (PNG, huidige map)\n"
                 "Ctrl+F6             uitleg naast het beeld aan / uit\n"
                 "Ctrl+F7             GIF-opname: starten / stoppen\n"
                 "Ctrl+F11, Ctrl+F12  langzamer, sneller\n"
                 "Ctrl+Home           2 stappen per seconde / terug\n"
                 "Ctrl+End            volle snelheid / terug\n"
                 "Ctrl+Delete         vergrootglas aan / uit\n"
                 "Ctrl+Insert         kring en grote stappenteller aan / uit\n"
                 "Ctrl+Up, Ctrl+Down  volgende hoek omhoog, omlaag (Shift: fijner)\n"
                 "Ctrl+F2             hoeken om te proberen, kies met een cijfer\n"
                 "Pause               pauzeren tot de volgende toets\n"
                 "Ctrl+F9             bij pauze één stap, anders pauzeren\n"
                 "Ctrl+Break          het programma stoppen",
    .speed_notice = "snelheid %1 stappen per seconde",
    .speed_notice_one = "snelheid 1 stap per seconde",
    .speed_max_notice = "snelheid max: geen wachten",
    .held_notice = "gepauzeerd: Ctrl+F9 één stap, een andere toets gaat verder",
    .fill_notice = "scherm gevuld (Ctrl+F8: hele veelvouden)",
    .whole_notice = "hele veelvouden van het beeld (Ctrl+F8: vullen)",
    .break_notice = "Ctrl+Break: het programma stopt bij de volgende toets",
    .lesson_keys_notice = "er loopt een les: PageDown gaat verder bij elke pauze; daarna zijn de toetsen van jou",
    .nudge_not_here = "Ctrl+Up, Ctrl+Down: de volgende hoek, tijdens een wandeling of bij een lege vraag om de hoek",
    .nudge_zero = "niet getypt: de hoek zou 0 zijn, en dat beëindigt het programma",
    .nudge_too_long = "niet getypt: de hoek zou langer zijn dan een antwoord mag zijn",
    .presets_not_here = "niet getypt: een hoek kan bij de titel, tijdens een wandeling of bij een lege vraag om de hoek",
    .presets_list = "Hoeken om te proberen: druk een cijfer (Ctrl+F2 verbergt dit)\n"
                    "1  90            4 punten\n"
                    "2  72            5 punten\n"
                    "3  60.5          720 punten in 121 omwentelingen\n"
                    "4  3.1415927     pi: sluit nooit\n"
                    "5  31.62278      de wortel uit 1000\n"
                    "6  137.50776405  de gulden hoek\n"
                    "7  90.1          een decimaal dat een computer niet kan bewaren\n"
                    "8  51.4285714    360 / 7, bijna\n"
                    "9  144           een vijfpuntige ster",

    .progress_of = "%1 s van %2 s",
    .progress = "%1 s",
    .progress_sides = "links %1, rechts %2",
    .one_frame = "1 beeld",
    .frames = "%1 beelden",
    .decimal_mark = ',',

    .script_after_quote = "onverwacht %1 na het sluitende aanhalingsteken",
    .script_no_closing_quote = "de tekst heeft geen sluitend aanhalingsteken",
    .script_hex_digits = "na \\x horen twee hexadecimale cijfers",
    .script_unknown_escape = "onbekende escape %1",
    .script_not_utf8 = "de tekst is geen geldige UTF-8 (schrijf andere bytes als \\xHH)",
    .script_not_cp437 = "%1 staat niet in codetabel 437",
    .script_type_needs_text = "type verwacht een tekst tussen dubbele aanhalingstekens",
    .script_type_quotes = "de tekst van type moet tussen dubbele aanhalingstekens staan",
    .script_no_key_after_modifiers = "geen toets na de modificatietoetsen in %1",
    .script_break_only_ctrl = "break schrijf je alleen als ctrl+break, niet als %1",
    .script_unknown_key = "onbekende toets %1",
    .script_no_keystroke = "%1 geeft geen toetsaanslag",
    .script_key_needs_name = "key verwacht minstens één toetsnaam",
    .script_idle_needs = "idle verwacht een aantal keer kijken",
    .script_idle_only = "idle verwacht alleen een aantal keer kijken",
    .script_idle_whole = "idle verwacht een geheel aantal keer kijken, niet %1",
    .script_idle_limit = "idle gaat tot hoogstens 1000000000000 keer kijken",
    .script_wait_needs = "wait verwacht een aantal seconden",
    .script_wait_only = "wait verwacht alleen een aantal seconden",
    .script_wait_number = "wait verwacht een aantal seconden zoals 0.5, niet %1",
    .script_wait_limit = "wait gaat tot hoogstens 1000000000 seconden",
    .script_shot_needs_name = "shot verwacht een bestandsnaam",
    .script_side_values = "side verwacht left, right of both",
    .lesson_needs_name = "--lesson verwacht de naam van een les (--lessons noemt ze)",
    .lesson_or_script = "--lesson en --script: een les is een toetsenscript, geef het een of het ander",
    .no_such_lesson = "--lesson: geen les %1 (de lessen: %2)",
    .script_say_needs_text = "say verwacht een bijschrift tussen dubbele aanhalingstekens",
    .script_say_quotes = "het bijschrift van say moet tussen dubbele aanhalingstekens staan",
    .script_say_too_long = "een bijschrift heeft hoogstens %1 tekens, dit %2",
    .script_next_alone = "na next hoort niets meer, niet %1",
    .script_compare_alone = "na compare hoort niets meer, niet %1",
    .script_compare_first = "compare komt eerst, voor elke andere stap: dan draaien twee programma's naast elkaar",
    .script_speed_needs = "speed verwacht een aantal keer kijken per seconde, of max",
    .script_speed_only = "speed verwacht alleen een aantal keer kijken per seconde, of max",
    .script_speed_range = "speed verwacht een geheel getal van 1 tot 1000000, of max, niet %1",
    .script_unknown_command = "onbekende opdracht %1 (type, key, idle, wait, shot, say, next, speed, side of compare)",
    .script_line = "regel %1",
    .script_place = "%1, regel %2",
    .script_unnamed = "script",
    .script_stdin = "standaardinvoer",
    .script_named = "het toetsenscript '%1'",
    .script_named_stdin = "het toetsenscript van standaardinvoer",
    .script_cannot_read = "kan %1 niet lezen: %2",
    .script_closed = "die is gesloten",
    .script_too_large = "het is groter dan %1 MB",
    .script_interrupted = "onderbroken",
    .script_shot_on_page = "shot is er alleen voor --headless; de pagina heeft een knop om te bewaren",

    .no_such_url_option = "geen URL-optie met die naam (er zijn speed, speaker, keys, edition, embed en lesson)",
    .url_option_repeated = "%1 staat er meer dan eens; de eerste telt",
    .url_option_bad_edition = "edition verwacht en of nl",
    .url_option_bad_embed = "embed verwacht 1 of 0",
    .url_options_keys_and_lesson = "keys en lesson gaan niet samen; geen van beide wordt gebruikt",
    .url_option_no_lesson = "lesson: geen les %1 (de lessen: %2)",
    .url_options_more = "en nog %1 problemen met het adres",
};

}  // namespace

// Returns the one table itself, not a copy, so the reference stays valid for as long as the
// program's static objects live, and callers can only read through it. The table has internal
// linkage because of the unnamed namespace, which makes this function the only way to it from
// other source files. The function is an ordinary external definition without a language
// parameter, so the language is settled when the program is linked: a program can contain just one
// definition of it, and linking a second table that defines the same function would break the
// one-definition rule.
const CommandLineTexts& command_line_texts() { return dutch; }

}  // namespace anglestep
