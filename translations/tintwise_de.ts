<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CommandLine</name>
    <message>
        <source>Try &apos;tintwise --help&apos; for more information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An always-on-top screen colour picker: a magnifier follows the mouse pointer and
shows the colour under it in every form; Ctrl+G grabs it into a chip.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the program&apos;s version and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick one colour: click a pixel anywhere on the screen and its colour is printed (Esc cancels and exits with 1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The form --pick prints: hash (#RRGGBB, the default), hex, 0x, rgb, hsl, oklch or channels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the palettes as gpl, css, json or ase to FILE, or to standard output when no FILE is given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --export: only the palette named NAME.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the palettes of a .gpl or .ase file to the palette file in use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --export: the file to write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: tintwise [options]
       tintwise --pick [--format F]
       tintwise --export FORMAT [--palette NAME] [FILE]
       tintwise --import FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--pick, --export and --import cannot be combined.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--format goes with --pick.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--palette goes with --export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown format &apos;%1&apos; (hash, hex, 0x, rgb, hsl, oklch or channels).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown palette format &apos;%1&apos; (gpl, css, json or ase).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot create file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The palette file %1 is larger than Tintwise reads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the palette file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The palette file %1 cannot be read again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The palette file is not well-formed XML: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of memory while reading the palette file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of memory while changing the palette document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A node could not be removed from the palette document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The palette document holds a node that the file cannot carry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Palette element has no name attribute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A palette name holds a character that the palette file cannot carry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Palette to delete is not a direct child of the root element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a colour value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no palette named &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: larger than 16 MB, too large for a palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a GIMP palette: the first line must read &quot;GIMP Palette&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holds a NUL byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected three numbers from 0 to 255, then a name: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the number %1 is not from 0 to 255</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the swatch file is cut short at byte %1: truncated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>swatch block %1: a value is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>swatch block %1: unknown colour model &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an Adobe swatch exchange file: it does not begin with &quot;ASEF&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adobe swatch exchange version %1 is not known</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the swatch file holds no swatches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a palette Tintwise can read: neither a GIMP palette (.gpl) nor an Adobe swatch exchange file (.ase)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot connect to the X display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the X display is lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pointer position cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open the X display; picking needs one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program holds the pointer or the keyboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the screen&apos;s pixel could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot make %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QT_QPA_PLATFORM asks for X, but no X server answers on DISPLAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QT_QPA_PLATFORM asks for Wayland, but no Wayland compositor answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no display to open the window on: no X server answers on DISPLAY and no Wayland compositor on WAYLAND_DISPLAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot import palettes from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot pick a colour: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the desktop&apos;s colour picker did not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the window&apos;s position and size and the closed panels, written at close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the palettes, written after every change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These are beside the program (portable): its folder holds one of them and may be
written. Remove both from there to keep them per user in the XDG folders instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME). For a portable copy that keeps
both beside the program, put a Tintwise.ini or a palettes.xml in %1
and make sure that folder may be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenChoice</name>
    <message>
        <source>Ctrl+G picks one colour from the screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the X screen cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reading the screen was not allowed; colours are picked one at a time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the screen was not allowed, so the magnifier cannot follow the pointer. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>live reading is not available (%1); colours are picked one at a time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live reading of the screen is not available on this desktop. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this display cannot be read; colours are picked one at a time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; colours are picked one at a time from now on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The screen cast ended (%1). </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Unexpected error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TColorTools</name>
    <message>
        <source>Copy %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Color &amp;As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use as Contrast &amp;Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Contrast &amp;Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chip %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right-click to copy in any form; %1 copies as %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TContrastSample</name>
    <message>
        <source>Text on the background</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TContrastView</name>
    <message>
        <source>pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APCA (draft)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APCA-W3 0.0.98G lightness contrast, a draft method that is not yet a standard: positive for dark text on light, negative for light on dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TToggleImage</name>
    <message>
        <source>Click to Toggle Panel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Grab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GIMP and Inkscape palette (*.gpl)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSS custom properties (*.css)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adobe swatch exchange (*.ase)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right-click to export or import palettes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export “%1” As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Palette As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export &amp;All Palettes As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import Palettes…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export All Palettes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Palettes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palettes (*.gpl *.ase);;%1;;%2;;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot import palettes from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The global grab key “%1” in Tintwise.ini is not a key Tintwise knows (write it as Ctrl+Alt+G, Super+F9 or Pause).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another program holds %1, so Tintwise cannot use it as its global grab key. Ctrl+G still grabs while the Tintwise window is active.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The global grab key %1 could not be set up on this display.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Palettes </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Chips </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Ctrl+G to grab a Color, keys F1, F2.. select color chips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Color </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex  Dec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Snap to Websafe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> WebSafe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satur.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Magnify </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hi-&amp;Lite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magnify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error loading Palettes.xml</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a name for the new Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a new name for the Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid channel value (0 to 255)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 grabs a Color from any window, F1, F2.. select chips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 grabs a Color from any window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 grabs a Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the Tintwise window to start grabbing colors</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
