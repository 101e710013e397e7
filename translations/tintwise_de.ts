<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CommandLine</name>
    <message>
        <source>Try &apos;tintwise --help&apos; for more information.</source>
        <translation>„tintwise --help“ liefert weitere Informationen.</translation>
    </message>
    <message>
        <source>An always-on-top screen colour picker: a magnifier follows the mouse pointer and
shows the colour under it in every form; Ctrl+G grabs it into a chip.</source>
        <translation>Ein Farbwähler für den Bildschirm, der stets obenauf bleibt: eine Lupe folgt dem
Mauszeiger und zeigt die Farbe darunter in jeder Form; Strg+G hält sie in einem
Chip fest.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and exit.</source>
        <translation>Die Version des Programms zeigen und beenden.</translation>
    </message>
    <message>
        <source>Pick one colour: click a pixel anywhere on the screen and its colour is printed (Esc cancels and exits with 1).</source>
        <translation>Eine Farbe wählen: ein Klick auf ein Pixel irgendwo auf dem Bildschirm gibt seine Farbe aus (Esc bricht ab und endet mit 1).</translation>
    </message>
    <message>
        <source>The form --pick prints: hash (#RRGGBB, the default), hex, 0x, rgb, hsl, oklch or channels.</source>
        <translation>Die Form, die --pick ausgibt: hash (#RRGGBB, die Vorgabe), hex, 0x, rgb, hsl, oklch oder channels.</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Write the palettes as gpl, css, json or ase to FILE, or to standard output when no FILE is given.</source>
        <translation>Die Paletten als gpl, css, json oder ase in DATEI schreiben, oder auf die Standardausgabe, wenn keine DATEI angegeben ist.</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>With --export: only the palette named NAME.</source>
        <translation>Mit --export: nur die Palette namens NAME.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Add the palettes of a .gpl or .ase file to the palette file in use.</source>
        <translation>Die Paletten einer .gpl- oder .ase-Datei der verwendeten Palettendatei hinzufügen.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>With --export: the file to write.</source>
        <translation>Mit --export: die zu schreibende Datei.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[DATEI]</translation>
    </message>
    <message>
        <source>Usage: tintwise [options]
       tintwise --pick [--format F]
       tintwise --export FORMAT [--palette NAME] [FILE]
       tintwise --import FILE</source>
        <translation>Aufruf: tintwise [Optionen]
        tintwise --pick [--format F]
        tintwise --export FORMAT [--palette NAME] [DATEI]
        tintwise --import DATEI</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Argumente:</translation>
    </message>
    <message>
        <source>--pick, --export and --import cannot be combined.</source>
        <translation>--pick, --export und --import lassen sich nicht verbinden.</translation>
    </message>
    <message>
        <source>--format goes with --pick.</source>
        <translation>--format gehört zu --pick.</translation>
    </message>
    <message>
        <source>--palette goes with --export.</source>
        <translation>--palette gehört zu --export.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>unknown format &apos;%1&apos; (hash, hex, 0x, rgb, hsl, oklch or channels).</source>
        <translation>unbekannte Form „%1“ (hash, hex, 0x, rgb, hsl, oklch oder channels).</translation>
    </message>
    <message>
        <source>unknown palette format &apos;%1&apos; (gpl, css, json or ase).</source>
        <translation>unbekanntes Palettenformat „%1“ (gpl, css, json oder ase).</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot create file %1</source>
        <translation>Die Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The palette file %1 is larger than Tintwise reads</source>
        <translation>Die Palettendatei %1 ist größer, als Tintwise liest</translation>
    </message>
    <message>
        <source>Cannot read the palette file %1</source>
        <translation>Die Palettendatei %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The palette file %1 cannot be read again</source>
        <translation>Die Palettendatei %1 kann nicht erneut gelesen werden</translation>
    </message>
    <message>
        <source>The palette file is not well-formed XML: %1</source>
        <translation>Die Palettendatei ist kein wohlgeformtes XML: %1</translation>
    </message>
    <message>
        <source>Out of memory while reading the palette file</source>
        <translation>Kein Speicher mehr beim Lesen der Palettendatei</translation>
    </message>
    <message>
        <source>Out of memory while changing the palette document</source>
        <translation>Kein Speicher mehr beim Ändern des Palettendokuments</translation>
    </message>
    <message>
        <source>A node could not be removed from the palette document</source>
        <translation>Ein Knoten konnte nicht aus dem Palettendokument entfernt werden</translation>
    </message>
    <message>
        <source>The palette document holds a node that the file cannot carry</source>
        <translation>Das Palettendokument enthält einen Knoten, den die Datei nicht aufnehmen kann</translation>
    </message>
    <message>
        <source>A Palette element has no name attribute</source>
        <translation>Ein Palette-Element hat kein name-Attribut</translation>
    </message>
    <message>
        <source>A palette name holds a character that the palette file cannot carry</source>
        <translation>Ein Palettenname enthält ein Zeichen, das die Palettendatei nicht aufnehmen kann</translation>
    </message>
    <message>
        <source>A Palette to delete is not a direct child of the root element</source>
        <translation>Eine zu löschende Palette ist kein direktes Kind des Wurzelelements</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a colour value</source>
        <translation>„%1“ ist kein Farbwert</translation>
    </message>
    <message>
        <source>There is no palette named &quot;%1&quot;</source>
        <translation>Es gibt keine Palette namens „%1“</translation>
    </message>
    <message>
        <source>%1: larger than 16 MB, too large for a palette</source>
        <translation>%1: größer als 16 MB, zu groß für eine Palette</translation>
    </message>
    <message>
        <source>%1: cannot be read</source>
        <translation>%1: kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>not a GIMP palette: the first line must read &quot;GIMP Palette&quot;</source>
        <translation>keine GIMP-Palette: die erste Zeile muss „GIMP Palette“ lauten</translation>
    </message>
    <message>
        <source>holds a NUL byte</source>
        <translation>enthält ein NUL-Byte</translation>
    </message>
    <message>
        <source>expected three numbers from 0 to 255, then a name: &quot;%1&quot;</source>
        <translation>erwartet drei Zahlen von 0 bis 255, dann einen Namen: „%1“</translation>
    </message>
    <message>
        <source>the number %1 is not from 0 to 255</source>
        <translation>die Zahl %1 liegt nicht zwischen 0 und 255</translation>
    </message>
    <message>
        <source>the swatch file is cut short at byte %1: truncated</source>
        <translation>die Farbfelddatei bricht bei Byte %1 ab: abgeschnitten</translation>
    </message>
    <message>
        <source>swatch block %1: a value is not a number</source>
        <translation>Farbfeldblock %1: ein Wert ist keine Zahl</translation>
    </message>
    <message>
        <source>swatch block %1: unknown colour model &quot;%2&quot;</source>
        <translation>Farbfeldblock %1: unbekanntes Farbmodell „%2“</translation>
    </message>
    <message>
        <source>not an Adobe swatch exchange file: it does not begin with &quot;ASEF&quot;</source>
        <translation>keine Adobe-Swatch-Exchange-Datei: sie beginnt nicht mit „ASEF“</translation>
    </message>
    <message>
        <source>Adobe swatch exchange version %1 is not known</source>
        <translation>Adobe-Swatch-Exchange-Version %1 ist unbekannt</translation>
    </message>
    <message>
        <source>the swatch file holds no swatches</source>
        <translation>die Farbfelddatei enthält keine Farbfelder</translation>
    </message>
    <message>
        <source>not a palette Tintwise can read: neither a GIMP palette (.gpl) nor an Adobe swatch exchange file (.ase)</source>
        <translation>keine Palette, die Tintwise lesen kann: weder eine GIMP-Palette (.gpl) noch eine Adobe-Swatch-Exchange-Datei (.ase)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>Cannot connect to the X display</source>
        <translation>Keine Verbindung zum X-Display möglich</translation>
    </message>
    <message>
        <source>The connection to the X display is lost</source>
        <translation>Die Verbindung zum X-Display ist verloren</translation>
    </message>
    <message>
        <source>The pointer position cannot be read</source>
        <translation>Die Position des Mauszeigers kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>cannot open the X display; picking needs one</source>
        <translation>das X-Display kann nicht geöffnet werden; das Wählen braucht eines</translation>
    </message>
    <message>
        <source>another program holds the pointer or the keyboard</source>
        <translation>ein anderes Programm hält den Mauszeiger oder die Tastatur</translation>
    </message>
    <message>
        <source>the screen&apos;s pixel could not be read</source>
        <translation>das Pixel des Bildschirms konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot make %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>QT_QPA_PLATFORM asks for X, but no X server answers on DISPLAY</source>
        <translation>QT_QPA_PLATFORM verlangt X, aber kein X-Server antwortet auf DISPLAY</translation>
    </message>
    <message>
        <source>QT_QPA_PLATFORM asks for Wayland, but no Wayland compositor answers</source>
        <translation>QT_QPA_PLATFORM verlangt Wayland, aber kein Wayland-Compositor antwortet</translation>
    </message>
    <message>
        <source>no display to open the window on: no X server answers on DISPLAY and no Wayland compositor on WAYLAND_DISPLAY</source>
        <translation>kein Display für das Fenster: kein X-Server antwortet auf DISPLAY und kein Wayland-Compositor auf WAYLAND_DISPLAY</translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation>die Standardausgabe kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>cannot import palettes from %1</source>
        <translation>Paletten können nicht importiert werden aus %1</translation>
    </message>
    <message>
        <source>cannot pick a colour: %1</source>
        <translation>eine Farbe kann nicht gewählt werden: %1</translation>
    </message>
    <message>
        <source>the desktop&apos;s colour picker did not start</source>
        <translation>die Farbauswahl des Desktops startete nicht</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Dateien:</translation>
    </message>
    <message>
        <source>the window&apos;s position and size and the closed panels, written at close</source>
        <translation>Lage und Größe des Fensters und die geschlossenen Bereiche, beim Schließen</translation>
    </message>
    <message>
        <source>the palettes, written after every change</source>
        <translation>die Paletten, nach jeder Änderung geschrieben</translation>
    </message>
    <message>
        <source>These are beside the program (portable): its folder holds one of them and may be
written. Remove both from there to keep them per user in the XDG folders instead.</source>
        <translation>Sie liegen beim Programm (portabel): sein Ordner enthält eine davon und darf
beschrieben werden. Entfernen Sie beide von dort, um sie stattdessen je Benutzer
in den XDG-Ordnern zu halten.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unbekannte Option „%1“.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unbekannte Optionen: %1.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Fehlender Wert nach „%1“.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unerwarteter Wert nach „%1“.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME). For a portable copy that keeps
both beside the program, put a Tintwise.ini or a palettes.xml in %1.</source>
        <translation>Sie gelten je Benutzer (XDG_CONFIG_HOME und XDG_DATA_HOME). Für eine portable Kopie,
die beide beim Programm hält, legen Sie eine Tintwise.ini oder palettes.xml nach %1.</translation>
    </message>
    <message>
        <source>These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME).</source>
        <translation>Sie gelten je Benutzer (XDG_CONFIG_HOME und XDG_DATA_HOME).</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>But %1.</source>
        <translation>Aber %1.</translation>
    </message>
    <message>
        <source>there is no home folder (HOME is not an absolute path and the password database names none): palettes and options are not kept</source>
        <translation>es gibt keinen Home-Ordner (HOME ist kein absoluter Pfad und die Benutzerdatenbank nennt keinen): Paletten und Einstellungen werden nicht gehalten</translation>
    </message>
    <message>
        <source>%1 is not yours (it, a folder on the way to it or a link there belongs to another user): Tintwise keeps no file there</source>
        <translation>%1 gehört nicht Ihnen (er, ein Ordner auf dem Weg dorthin oder ein Verweis dorthin gehört einem anderen Benutzer): Tintwise legt dort keine Datei ab</translation>
    </message>
</context>
<context>
    <name>ScreenChoice</name>
    <message>
        <source>Ctrl+G picks one colour from the screen.</source>
        <translation>Strg+G wählt eine Farbe vom Bildschirm.</translation>
    </message>
    <message>
        <source>the X screen cannot be read: %1</source>
        <translation>der X-Bildschirm kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>reading the screen was not allowed; colours are picked one at a time</source>
        <translation>das Lesen des Bildschirms wurde nicht erlaubt; Farben werden einzeln gewählt</translation>
    </message>
    <message>
        <source>Reading the screen was not allowed, so the magnifier cannot follow the pointer. </source>
        <translation>Das Lesen des Bildschirms wurde nicht erlaubt, daher kann die Lupe dem Mauszeiger nicht folgen. </translation>
    </message>
    <message>
        <source>live reading is not available (%1); colours are picked one at a time</source>
        <translation>laufendes Lesen ist nicht verfügbar (%1); Farben werden einzeln gewählt</translation>
    </message>
    <message>
        <source>Live reading of the screen is not available on this desktop. </source>
        <translation>Laufendes Lesen des Bildschirms ist auf diesem Desktop nicht verfügbar. </translation>
    </message>
    <message>
        <source>this display cannot be read; colours are picked one at a time</source>
        <translation>dieses Display kann nicht gelesen werden; Farben werden einzeln gewählt</translation>
    </message>
    <message>
        <source>%1; colours are picked one at a time from now on</source>
        <translation>%1; Farben werden von nun an einzeln gewählt</translation>
    </message>
    <message>
        <source>The screen cast ended (%1). </source>
        <translation>Die Bildschirmübertragung endete (%1). </translation>
    </message>
    <message>
        <source>This desktop tells no program where the pointer is. Ctrl+G starts picking: the screen holds still, the magnifier follows the pointer, a click grabs and Escape ends.</source>
        <translation>Dieser Desktop verrät keinem Programm, wo der Mauszeiger ist. Strg+G beginnt das Wählen: der Bildschirm hält still, die Lupe folgt dem Zeiger, ein Klick hält die Farbe fest und Esc beendet.</translation>
    </message>
    <message>
        <source>live reading is not available (%1); Ctrl+G starts picking on a still copy of the screen</source>
        <translation>laufendes Lesen ist nicht verfügbar (%1); Strg+G beginnt das Wählen auf einem stillen Abbild des Bildschirms</translation>
    </message>
    <message>
        <source>picking failed: %1</source>
        <translation>das Wählen ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>picking ended: %1</source>
        <translation>das Wählen ist beendet: %1</translation>
    </message>
    <message>
        <source>picking cannot start: %1</source>
        <translation>das Wählen kann nicht beginnen: %1</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Unexpected error</source>
        <translation>Unerwarteter Fehler</translation>
    </message>
</context>
<context>
    <name>TColorTools</name>
    <message>
        <source>Copy %1</source>
        <translation>%1 kopieren</translation>
    </message>
    <message>
        <source>Copy Color &amp;As</source>
        <translation>Farbe kopieren &amp;als</translation>
    </message>
    <message>
        <source>Use as Contrast &amp;Background</source>
        <translation>Als Kontrast&amp;hintergrund verwenden</translation>
    </message>
    <message>
        <source>Clear Contrast &amp;Background</source>
        <translation>Kontrast&amp;hintergrund aufheben</translation>
    </message>
    <message>
        <source>chip %1</source>
        <translation>Chip %1</translation>
    </message>
    <message>
        <source>Right-click to copy in any form; %1 copies as %2</source>
        <translation>Rechtsklick kopiert in jeder Form; %1 kopiert als %2</translation>
    </message>
</context>
<context>
    <name>TContrastSample</name>
    <message>
        <source>Text on the background</source>
        <translation>Text auf dem Hintergrund</translation>
    </message>
</context>
<context>
    <name>TContrastView</name>
    <message>
        <source>pass</source>
        <translation>erfüllt</translation>
    </message>
    <message>
        <source>fail</source>
        <translation>verfehlt</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Normal text</source>
        <translation>Normaler Text</translation>
    </message>
    <message>
        <source>Large text</source>
        <translation>Großer Text</translation>
    </message>
    <message>
        <source>APCA (draft)</source>
        <translation>APCA (Entwurf)</translation>
    </message>
    <message>
        <source>APCA-W3 0.0.98G lightness contrast, a draft method that is not yet a standard: positive for dark text on light, negative for light on dark</source>
        <translation>Helligkeitskontrast nach APCA-W3 0.0.98G, ein Entwurf, der noch kein Standard ist: positiv für dunklen Text auf Hellem, negativ für hellen auf Dunklem</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
</context>
<context>
    <name>TToggleImage</name>
    <message>
        <source>Click to Toggle Panel</source>
        <translation>Klicken, um den Bereich auf- oder zuzuklappen</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Grab</source>
        <translation>Fest</translation>
    </message>
    <message>
        <source>GIMP and Inkscape palette (*.gpl)</source>
        <translation>GIMP- und Inkscape-Palette (*.gpl)</translation>
    </message>
    <message>
        <source>CSS custom properties (*.css)</source>
        <translation>Benutzerdefinierte CSS-Eigenschaften (*.css)</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>Adobe swatch exchange (*.ase)</source>
        <translation>Adobe Swatch Exchange (*.ase)</translation>
    </message>
    <message>
        <source>Right-click to export or import palettes</source>
        <translation>Rechtsklick: Paletten exportieren oder importieren</translation>
    </message>
    <message>
        <source>Export “%1” As</source>
        <translation>„%1“ exportieren als</translation>
    </message>
    <message>
        <source>Export Palette As</source>
        <translation>Palette exportieren als</translation>
    </message>
    <message>
        <source>Export &amp;All Palettes As</source>
        <translation>&amp;Alle Paletten exportieren als</translation>
    </message>
    <message>
        <source>&amp;Import Palettes…</source>
        <translation>Paletten &amp;importieren …</translation>
    </message>
    <message>
        <source>Export All Palettes</source>
        <translation>Alle Paletten exportieren</translation>
    </message>
    <message>
        <source>Export Palette</source>
        <translation>Palette exportieren</translation>
    </message>
    <message>
        <source>Import Palettes</source>
        <translation>Paletten importieren</translation>
    </message>
    <message>
        <source>Palettes (*.gpl *.ase);;%1;;%2;;All files (*)</source>
        <translation>Paletten (*.gpl *.ase);;%1;;%2;;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Cannot import palettes from %1</source>
        <translation>Paletten können nicht importiert werden aus %1</translation>
    </message>
    <message>
        <source>The global grab key “%1” in Tintwise.ini is not a key Tintwise knows (write it as Ctrl+Alt+G, Super+F9 or Pause).</source>
        <translation>Die globale Festhaltetaste „%1“ in Tintwise.ini ist keine Taste, die Tintwise kennt (schreiben Sie sie als Ctrl+Alt+G, Super+F9 oder Pause).</translation>
    </message>
    <message>
        <source>Another program holds %1, so Tintwise cannot use it as its global grab key. Ctrl+G still grabs while the Tintwise window is active.</source>
        <translation>Ein anderes Programm hält %1, daher kann Tintwise sie nicht als globale Festhaltetaste verwenden. Strg+G hält weiterhin fest, solange das Tintwise-Fenster aktiv ist.</translation>
    </message>
    <message>
        <source>The global grab key %1 could not be set up on this display.</source>
        <translation>Die globale Festhaltetaste %1 konnte auf diesem Display nicht eingerichtet werden.</translation>
    </message>
    <message>
        <source> Palettes </source>
        <translation> Paletten </translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Na&amp;me</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Entf.</translation>
    </message>
    <message>
        <source> Chips </source>
        <translation> Chips </translation>
    </message>
    <message>
        <source>Use Ctrl+G to grab a Color, keys F1, F2.. select color chips</source>
        <translation>Strg+G hält eine Farbe fest, F1, F2.. wählen Farbchips</translation>
    </message>
    <message>
        <source> Color </source>
        <translation> Farbe </translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Hex  Dec</source>
        <translation>Hex  Dez</translation>
    </message>
    <message>
        <source>color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation>K&amp;opie</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopie</translation>
    </message>
    <message>
        <source>&amp;Snap to Websafe</source>
        <translation>&amp;Websafe runden</translation>
    </message>
    <message>
        <source> WebSafe</source>
        <translation> WebSafe</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Farbt.</translation>
    </message>
    <message>
        <source>Satur.</source>
        <translation>Sätt.</translation>
    </message>
    <message>
        <source>Light.</source>
        <translation>Hell.</translation>
    </message>
    <message>
        <source> Magnify </source>
        <translation> Lupe </translation>
    </message>
    <message>
        <source>Hi-&amp;Lite</source>
        <translation>Hi-&amp;Lite</translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation>&amp;Gitter</translation>
    </message>
    <message>
        <source>Magnify</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Error loading Palettes.xml</source>
        <translation>Fehler in Palettes.xml</translation>
    </message>
    <message>
        <source>Enter a name for the new Palette</source>
        <translation>Geben Sie einen Namen für die neue Palette ein</translation>
    </message>
    <message>
        <source>Enter a new name for the Palette</source>
        <translation>Geben Sie einen neuen Namen für die Palette ein</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid channel value (0 to 255)</source>
        <translation>„%1“ ist kein gültiger Kanalwert (0 bis 255)</translation>
    </message>
    <message>
        <source>%1 grabs a Color from any window, F1, F2.. select chips</source>
        <translation>%1 hält eine Farbe überall fest, F1, F2.. wählen Chips</translation>
    </message>
    <message>
        <source>%1 grabs a Color from any window</source>
        <translation>%1 hält eine Farbe aus jedem Fenster fest</translation>
    </message>
    <message>
        <source>%1 grabs a Color</source>
        <translation>%1 hält eine Farbe fest</translation>
    </message>
    <message>
        <source>Select the Tintwise window to start grabbing colors</source>
        <translation>Wählen Sie das Tintwise-Fenster, um Farben festzuhalten</translation>
    </message>
    <message>
        <source>Red, hexadecimal</source>
        <translation>Rot, hexadezimal</translation>
    </message>
    <message>
        <source>Green, hexadecimal</source>
        <translation>Grün, hexadezimal</translation>
    </message>
    <message>
        <source>Blue, hexadecimal</source>
        <translation>Blau, hexadezimal</translation>
    </message>
    <message>
        <source>Red, decimal</source>
        <translation>Rot, dezimal</translation>
    </message>
    <message>
        <source>Green, decimal</source>
        <translation>Grün, dezimal</translation>
    </message>
    <message>
        <source>Blue, decimal</source>
        <translation>Blau, dezimal</translation>
    </message>
    <message>
        <source>Color, decimal</source>
        <translation>Farbe, dezimal</translation>
    </message>
    <message>
        <source>Color, hexadecimal</source>
        <translation>Farbe, hexadezimal</translation>
    </message>
    <message>
        <source>Hue, degrees</source>
        <translation>Farbton, Grad</translation>
    </message>
    <message>
        <source>Saturation, percent</source>
        <translation>Sättigung, Prozent</translation>
    </message>
    <message>
        <source>Lightness, percent</source>
        <translation>Helligkeit, Prozent</translation>
    </message>
    <message>
        <source>Copy decimal</source>
        <translation>Dezimal kopieren</translation>
    </message>
    <message>
        <source>Copy hexadecimal</source>
        <translation>Hexadezimal kopieren</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Vergrößerung</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>Grad</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>%1 panel, closed</source>
        <translation>Bereich %1, geschlossen</translation>
    </message>
    <message>
        <source>%1 panel, open</source>
        <translation>Bereich %1, offen</translation>
    </message>
    <message>
        <source>Chip %1, %2, held, current</source>
        <translation>Chip %1, %2, festgehalten, aktuell</translation>
    </message>
    <message>
        <source>Chip %1, %2, held</source>
        <translation>Chip %1, %2, festgehalten</translation>
    </message>
    <message>
        <source>Chip %1, %2, current</source>
        <translation>Chip %1, %2, aktuell</translation>
    </message>
    <message>
        <source>Chip %1, free</source>
        <translation>Chip %1, frei</translation>
    </message>
    <message>
        <source>No chip selected</source>
        <translation>Kein Chip gewählt</translation>
    </message>
    <message>
        <source>Shown color, %1</source>
        <translation>Angezeigte Farbe, %1</translation>
    </message>
    <message>
        <source>Color name, none</source>
        <translation>Farbname, keiner</translation>
    </message>
    <message>
        <source>Color name, %1</source>
        <translation>Farbname, %1</translation>
    </message>
    <message>
        <source>Red part, %1</source>
        <translation>Rotanteil, %1</translation>
    </message>
    <message>
        <source>Green part, %1</source>
        <translation>Grünanteil, %1</translation>
    </message>
    <message>
        <source>Blue part, %1</source>
        <translation>Blauanteil, %1</translation>
    </message>
    <message>
        <source>Color parts</source>
        <translation>Farbanteile</translation>
    </message>
    <message>
        <source>Hi-Lite color, %1</source>
        <translation>Hi-Lite-Farbe, %1</translation>
    </message>
    <message>
        <source>Grid color, %1</source>
        <translation>Gitterfarbe, %1</translation>
    </message>
    <message>
        <source>Magnifier settings</source>
        <translation>Lupeneinstellungen</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>Magnifier, %1 times</source>
        <translation>Lupe, %1-fach</translation>
    </message>
    <message>
        <source>Placeholder</source>
        <translation>Platzhalter</translation>
    </message>
    <message>
        <source>The palette file %1 cannot be read, so Tintwise keeps no grabbed colour in it. Mend or remove the file; the list shows “Error loading Palettes.xml” until it reads.</source>
        <translation>Die Palettendatei %1 kann nicht gelesen werden, daher hält Tintwise keine festgehaltene Farbe darin. Reparieren oder entfernen Sie die Datei; die Liste zeigt „Fehler in Palettes.xml“, bis sie sich lesen lässt.</translation>
    </message>
    <message>
        <source>Click, Return or Ctrl+G grabs the Color, Escape ends</source>
        <translation>Klick, Eingabe, Strg+G hält die Farbe fest, Esc beendet</translation>
    </message>
</context>
</TS>
