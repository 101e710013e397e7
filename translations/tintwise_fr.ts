<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CommandLine</name>
    <message>
        <source>Try &apos;tintwise --help&apos; for more information.</source>
        <translation>Essayez « tintwise --help » pour plus d&apos;informations.</translation>
    </message>
    <message>
        <source>An always-on-top screen colour picker: a magnifier follows the mouse pointer and
shows the colour under it in every form; Ctrl+G grabs it into a chip.</source>
        <translation>Un sélecteur de couleur d&apos;écran toujours au premier plan : une loupe suit le
pointeur de la souris et montre sa couleur sous toutes les formes ; Ctrl+G la
fixe dans une pastille.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and exit.</source>
        <translation>Afficher la version du programme et quitter.</translation>
    </message>
    <message>
        <source>Pick one colour: click a pixel anywhere on the screen and its colour is printed (Esc cancels and exits with 1).</source>
        <translation>Prélever une couleur : cliquez sur un pixel n&apos;importe où à l&apos;écran et sa couleur est affichée (Échap annule et sort avec 1).</translation>
    </message>
    <message>
        <source>The form --pick prints: hash (#RRGGBB, the default), hex, 0x, rgb, hsl, oklch or channels.</source>
        <translation>La forme qu&apos;affiche --pick : hash (#RRGGBB, par défaut), hex, 0x, rgb, hsl, oklch ou channels.</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Write the palettes as gpl, css, json or ase to FILE, or to standard output when no FILE is given.</source>
        <translation>Écrire les palettes en gpl, css, json ou ase dans FICHIER, ou sur la sortie standard sans FICHIER.</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>With --export: only the palette named NAME.</source>
        <translation>Avec --export : seulement la palette nommée NOM.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NOM</translation>
    </message>
    <message>
        <source>Add the palettes of a .gpl or .ase file to the palette file in use.</source>
        <translation>Ajouter les palettes d&apos;un fichier .gpl ou .ase au fichier de palettes utilisé.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FICHIER</translation>
    </message>
    <message>
        <source>With --export: the file to write.</source>
        <translation>Avec --export : le fichier à écrire.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[FICHIER]</translation>
    </message>
    <message>
        <source>Usage: tintwise [options]
       tintwise --pick [--format F]
       tintwise --export FORMAT [--palette NAME] [FILE]
       tintwise --import FILE</source>
        <translation>Usage : tintwise [options]
        tintwise --pick [--format F]
        tintwise --export FORMAT [--palette NOM] [FICHIER]
        tintwise --import FICHIER</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options :</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Arguments :</translation>
    </message>
    <message>
        <source>--pick, --export and --import cannot be combined.</source>
        <translation>--pick, --export et --import ne peuvent pas être combinés.</translation>
    </message>
    <message>
        <source>--format goes with --pick.</source>
        <translation>--format va avec --pick.</translation>
    </message>
    <message>
        <source>--palette goes with --export.</source>
        <translation>--palette va avec --export.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>argument inattendu « %1 ».</translation>
    </message>
    <message>
        <source>unknown format &apos;%1&apos; (hash, hex, 0x, rgb, hsl, oklch or channels).</source>
        <translation>forme inconnue « %1 » (hash, hex, 0x, rgb, hsl, oklch ou channels).</translation>
    </message>
    <message>
        <source>unknown palette format &apos;%1&apos; (gpl, css, json or ase).</source>
        <translation>format de palette inconnu « %1 » (gpl, css, json ou ase).</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot create file %1</source>
        <translation>Impossible de créer le fichier %1</translation>
    </message>
    <message>
        <source>The palette file %1 is larger than Tintwise reads</source>
        <translation>Le fichier de palettes %1 est plus grand que ce que Tintwise lit</translation>
    </message>
    <message>
        <source>Cannot read the palette file %1</source>
        <translation>Impossible de lire le fichier de palettes %1</translation>
    </message>
    <message>
        <source>The palette file %1 cannot be read again</source>
        <translation>Le fichier de palettes %1 ne peut pas être relu</translation>
    </message>
    <message>
        <source>The palette file is not well-formed XML: %1</source>
        <translation>Le fichier de palettes n&apos;est pas du XML bien formé : %1</translation>
    </message>
    <message>
        <source>Out of memory while reading the palette file</source>
        <translation>Mémoire épuisée en lisant le fichier de palettes</translation>
    </message>
    <message>
        <source>Out of memory while changing the palette document</source>
        <translation>Mémoire épuisée en modifiant le document des palettes</translation>
    </message>
    <message>
        <source>A node could not be removed from the palette document</source>
        <translation>Un nœud n&apos;a pas pu être retiré du document des palettes</translation>
    </message>
    <message>
        <source>The palette document holds a node that the file cannot carry</source>
        <translation>Le document des palettes contient un nœud que le fichier ne peut pas porter</translation>
    </message>
    <message>
        <source>A Palette element has no name attribute</source>
        <translation>Un élément Palette n&apos;a pas d&apos;attribut name</translation>
    </message>
    <message>
        <source>A palette name holds a character that the palette file cannot carry</source>
        <translation>Un nom de palette contient un caractère que le fichier de palettes ne peut pas porter</translation>
    </message>
    <message>
        <source>A Palette to delete is not a direct child of the root element</source>
        <translation>Une palette à supprimer n&apos;est pas un enfant direct de l&apos;élément racine</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a colour value</source>
        <translation>« %1 » n&apos;est pas une valeur de couleur</translation>
    </message>
    <message>
        <source>There is no palette named &quot;%1&quot;</source>
        <translation>Il n&apos;y a pas de palette nommée « %1 »</translation>
    </message>
    <message>
        <source>%1: larger than 16 MB, too large for a palette</source>
        <translation>%1 : plus de 16 Mo, trop grand pour une palette</translation>
    </message>
    <message>
        <source>%1: cannot be read</source>
        <translation>%1 : illisible</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>ligne %1 : %2</translation>
    </message>
    <message>
        <source>not a GIMP palette: the first line must read &quot;GIMP Palette&quot;</source>
        <translation>pas une palette GIMP : la première ligne doit être « GIMP Palette »</translation>
    </message>
    <message>
        <source>holds a NUL byte</source>
        <translation>contient un octet NUL</translation>
    </message>
    <message>
        <source>expected three numbers from 0 to 255, then a name: &quot;%1&quot;</source>
        <translation>trois nombres de 0 à 255 puis un nom étaient attendus : « %1 »</translation>
    </message>
    <message>
        <source>the number %1 is not from 0 to 255</source>
        <translation>le nombre %1 n&apos;est pas entre 0 et 255</translation>
    </message>
    <message>
        <source>the swatch file is cut short at byte %1: truncated</source>
        <translation>le fichier de nuances s&apos;arrête à l&apos;octet %1 : tronqué</translation>
    </message>
    <message>
        <source>swatch block %1: a value is not a number</source>
        <translation>bloc de nuance %1 : une valeur n&apos;est pas un nombre</translation>
    </message>
    <message>
        <source>swatch block %1: unknown colour model &quot;%2&quot;</source>
        <translation>bloc de nuance %1 : modèle de couleur inconnu « %2 »</translation>
    </message>
    <message>
        <source>not an Adobe swatch exchange file: it does not begin with &quot;ASEF&quot;</source>
        <translation>pas un fichier Adobe Swatch Exchange : il ne commence pas par « ASEF »</translation>
    </message>
    <message>
        <source>Adobe swatch exchange version %1 is not known</source>
        <translation>la version %1 d&apos;Adobe Swatch Exchange est inconnue</translation>
    </message>
    <message>
        <source>the swatch file holds no swatches</source>
        <translation>le fichier de nuances ne contient aucune nuance</translation>
    </message>
    <message>
        <source>not a palette Tintwise can read: neither a GIMP palette (.gpl) nor an Adobe swatch exchange file (.ase)</source>
        <translation>pas une palette que Tintwise sait lire : ni une palette GIMP (.gpl) ni un fichier Adobe Swatch Exchange (.ase)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>« %1 » n&apos;est pas un nombre entier valide</translation>
    </message>
    <message>
        <source>Cannot connect to the X display</source>
        <translation>Impossible de se connecter à l&apos;affichage X</translation>
    </message>
    <message>
        <source>The connection to the X display is lost</source>
        <translation>La connexion à l&apos;affichage X est perdue</translation>
    </message>
    <message>
        <source>The pointer position cannot be read</source>
        <translation>La position du pointeur ne peut pas être lue</translation>
    </message>
    <message>
        <source>cannot open the X display; picking needs one</source>
        <translation>impossible d&apos;ouvrir l&apos;affichage X ; le prélèvement en a besoin</translation>
    </message>
    <message>
        <source>another program holds the pointer or the keyboard</source>
        <translation>un autre programme tient le pointeur ou le clavier</translation>
    </message>
    <message>
        <source>the screen&apos;s pixel could not be read</source>
        <translation>le pixel de l&apos;écran n&apos;a pas pu être lu</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>cannot make %1: %2</source>
        <translation>impossible de créer %1 : %2</translation>
    </message>
    <message>
        <source>QT_QPA_PLATFORM asks for X, but no X server answers on DISPLAY</source>
        <translation>QT_QPA_PLATFORM demande X, mais aucun serveur X ne répond sur DISPLAY</translation>
    </message>
    <message>
        <source>QT_QPA_PLATFORM asks for Wayland, but no Wayland compositor answers</source>
        <translation>QT_QPA_PLATFORM demande Wayland, mais aucun compositeur Wayland ne répond</translation>
    </message>
    <message>
        <source>no display to open the window on: no X server answers on DISPLAY and no Wayland compositor on WAYLAND_DISPLAY</source>
        <translation>aucun affichage où ouvrir la fenêtre : aucun serveur X ne répond sur DISPLAY et aucun compositeur Wayland sur WAYLAND_DISPLAY</translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation>impossible d&apos;écrire sur la sortie standard</translation>
    </message>
    <message>
        <source>cannot import palettes from %1</source>
        <translation>impossible d&apos;importer des palettes de %1</translation>
    </message>
    <message>
        <source>cannot pick a colour: %1</source>
        <translation>impossible de prélever une couleur : %1</translation>
    </message>
    <message>
        <source>the desktop&apos;s colour picker did not start</source>
        <translation>le sélecteur de couleur du bureau n&apos;a pas démarré</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Fichiers :</translation>
    </message>
    <message>
        <source>the window&apos;s position and size and the closed panels, written at close</source>
        <translation>position et taille de la fenêtre et panneaux fermés, écrits à la fermeture</translation>
    </message>
    <message>
        <source>the palettes, written after every change</source>
        <translation>les palettes, écrites après chaque modification</translation>
    </message>
    <message>
        <source>These are beside the program (portable): its folder holds one of them and may be
written. Remove both from there to keep them per user in the XDG folders instead.</source>
        <translation>Ils sont à côté du programme (portable) : son dossier contient l&apos;un d&apos;eux et peut
être écrit. Retirez-les tous deux de là pour les garder par utilisateur dans les
dossiers XDG.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Option inconnue « %1 ».</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Options inconnues : %1.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Valeur manquante après « %1 ».</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Valeur inattendue après « %1 ».</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME). For a portable copy that keeps
both beside the program, put a Tintwise.ini or a palettes.xml in %1.</source>
        <translation>Ils sont par utilisateur (XDG_CONFIG_HOME et XDG_DATA_HOME). Pour une copie portable
qui les garde à côté du programme, placez un Tintwise.ini ou un palettes.xml dans %1.</translation>
    </message>
    <message>
        <source>These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME).</source>
        <translation>Ils sont par utilisateur (XDG_CONFIG_HOME et XDG_DATA_HOME).</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(aucun)</translation>
    </message>
    <message>
        <source>But %1.</source>
        <translation>Mais %1.</translation>
    </message>
    <message>
        <source>there is no home folder (HOME is not an absolute path and the password database names none): palettes and options are not kept</source>
        <translation>il n&apos;y a pas de dossier personnel (HOME n&apos;est pas un chemin absolu et la base des utilisateurs n&apos;en nomme aucun) : palettes et réglages ne sont pas gardés</translation>
    </message>
    <message>
        <source>%1 is not yours (it, a folder on the way to it or a link there belongs to another user): Tintwise keeps no file there</source>
        <translation>%1 n&apos;est pas à vous (lui, un dossier sur le chemin ou un lien vers lui appartient à un autre utilisateur) : Tintwise n&apos;y garde aucun fichier</translation>
    </message>
</context>
<context>
    <name>ScreenChoice</name>
    <message>
        <source>Ctrl+G picks one colour from the screen.</source>
        <translation>Ctrl+G prélève une couleur à l&apos;écran.</translation>
    </message>
    <message>
        <source>the X screen cannot be read: %1</source>
        <translation>l&apos;écran X ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>reading the screen was not allowed; colours are picked one at a time</source>
        <translation>la lecture de l&apos;écran n&apos;a pas été permise ; les couleurs sont prélevées une à une</translation>
    </message>
    <message>
        <source>Reading the screen was not allowed, so the magnifier cannot follow the pointer. </source>
        <translation>La lecture de l&apos;écran n&apos;a pas été permise, la loupe ne peut donc pas suivre le pointeur. </translation>
    </message>
    <message>
        <source>live reading is not available (%1); colours are picked one at a time</source>
        <translation>la lecture continue n&apos;est pas disponible (%1) ; les couleurs sont prélevées une à une</translation>
    </message>
    <message>
        <source>Live reading of the screen is not available on this desktop. </source>
        <translation>La lecture continue de l&apos;écran n&apos;est pas disponible sur ce bureau. </translation>
    </message>
    <message>
        <source>this display cannot be read; colours are picked one at a time</source>
        <translation>cet affichage ne peut pas être lu ; les couleurs sont prélevées une à une</translation>
    </message>
    <message>
        <source>%1; colours are picked one at a time from now on</source>
        <translation>%1 ; les couleurs sont désormais prélevées une à une</translation>
    </message>
    <message>
        <source>The screen cast ended (%1). </source>
        <translation>La diffusion de l&apos;écran a pris fin (%1). </translation>
    </message>
    <message>
        <source>This desktop tells no program where the pointer is. Ctrl+G starts picking: the screen holds still, the magnifier follows the pointer, a click grabs and Escape ends.</source>
        <translation>Ce bureau ne dit à aucun programme où se trouve le pointeur. Ctrl+G lance le prélèvement : l&apos;écran se fige, la loupe suit le pointeur, un clic capture la couleur et Échap termine.</translation>
    </message>
    <message>
        <source>live reading is not available (%1); Ctrl+G starts picking on a still copy of the screen</source>
        <translation>la lecture continue n&apos;est pas disponible (%1) ; Ctrl+G lance le prélèvement sur une copie figée de l&apos;écran</translation>
    </message>
    <message>
        <source>picking failed: %1</source>
        <translation>le prélèvement a échoué : %1</translation>
    </message>
    <message>
        <source>picking ended: %1</source>
        <translation>le prélèvement est terminé : %1</translation>
    </message>
    <message>
        <source>picking cannot start: %1</source>
        <translation>le prélèvement ne peut pas commencer : %1</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Unexpected error</source>
        <translation>Erreur inattendue</translation>
    </message>
</context>
<context>
    <name>TColorTools</name>
    <message>
        <source>Copy %1</source>
        <translation>Copier %1</translation>
    </message>
    <message>
        <source>Copy Color &amp;As</source>
        <translation>Copier la couleur &amp;comme</translation>
    </message>
    <message>
        <source>Use as Contrast &amp;Background</source>
        <translation>Utiliser comme &amp;fond de contraste</translation>
    </message>
    <message>
        <source>Clear Contrast &amp;Background</source>
        <translation>Retirer le &amp;fond de contraste</translation>
    </message>
    <message>
        <source>chip %1</source>
        <translation>pastille %1</translation>
    </message>
    <message>
        <source>Right-click to copy in any form; %1 copies as %2</source>
        <translation>Clic droit pour copier sous toute forme ; %1 copie en %2</translation>
    </message>
</context>
<context>
    <name>TContrastSample</name>
    <message>
        <source>Text on the background</source>
        <translation>Texte sur le fond</translation>
    </message>
</context>
<context>
    <name>TContrastView</name>
    <message>
        <source>pass</source>
        <translation>réussi</translation>
    </message>
    <message>
        <source>fail</source>
        <translation>échec</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Normal text</source>
        <translation>Texte normal</translation>
    </message>
    <message>
        <source>Large text</source>
        <translation>Grand texte</translation>
    </message>
    <message>
        <source>APCA (draft)</source>
        <translation>APCA (projet)</translation>
    </message>
    <message>
        <source>APCA-W3 0.0.98G lightness contrast, a draft method that is not yet a standard: positive for dark text on light, negative for light on dark</source>
        <translation>Contraste de clarté APCA-W3 0.0.98G, une méthode en projet qui n&apos;est pas encore une norme : positif pour un texte sombre sur clair, négatif pour clair sur sombre</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fond</translation>
    </message>
</context>
<context>
    <name>TToggleImage</name>
    <message>
        <source>Click to Toggle Panel</source>
        <translation>Cliquer pour ouvrir ou fermer le panneau</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Grab</source>
        <translation>Fixée</translation>
    </message>
    <message>
        <source>GIMP and Inkscape palette (*.gpl)</source>
        <translation>Palette GIMP et Inkscape (*.gpl)</translation>
    </message>
    <message>
        <source>CSS custom properties (*.css)</source>
        <translation>Propriétés personnalisées CSS (*.css)</translation>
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
        <translation>Clic droit pour exporter ou importer des palettes</translation>
    </message>
    <message>
        <source>Export “%1” As</source>
        <translation>Exporter « %1 » en</translation>
    </message>
    <message>
        <source>Export Palette As</source>
        <translation>Exporter la palette en</translation>
    </message>
    <message>
        <source>Export &amp;All Palettes As</source>
        <translation>Exporter &amp;toutes les palettes en</translation>
    </message>
    <message>
        <source>&amp;Import Palettes…</source>
        <translation>&amp;Importer des palettes…</translation>
    </message>
    <message>
        <source>Export All Palettes</source>
        <translation>Exporter toutes les palettes</translation>
    </message>
    <message>
        <source>Export Palette</source>
        <translation>Exporter la palette</translation>
    </message>
    <message>
        <source>Import Palettes</source>
        <translation>Importer des palettes</translation>
    </message>
    <message>
        <source>Palettes (*.gpl *.ase);;%1;;%2;;All files (*)</source>
        <translation>Palettes (*.gpl *.ase);;%1;;%2;;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Cannot import palettes from %1</source>
        <translation>Impossible d&apos;importer des palettes de %1</translation>
    </message>
    <message>
        <source>The global grab key “%1” in Tintwise.ini is not a key Tintwise knows (write it as Ctrl+Alt+G, Super+F9 or Pause).</source>
        <translation>La touche de capture globale « %1 » de Tintwise.ini n&apos;est pas une touche que Tintwise connaît (écrivez-la Ctrl+Alt+G, Super+F9 ou Pause).</translation>
    </message>
    <message>
        <source>Another program holds %1, so Tintwise cannot use it as its global grab key. Ctrl+G still grabs while the Tintwise window is active.</source>
        <translation>Un autre programme tient %1 : Tintwise ne peut pas en faire sa touche de capture globale. Ctrl+G capture toujours tant que la fenêtre de Tintwise est active.</translation>
    </message>
    <message>
        <source>The global grab key %1 could not be set up on this display.</source>
        <translation>La touche de capture globale %1 n&apos;a pas pu être installée sur cet affichage.</translation>
    </message>
    <message>
        <source> Palettes </source>
        <translation> Palettes </translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouv.</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modif.</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Suppr.</translation>
    </message>
    <message>
        <source> Chips </source>
        <translation> Pastilles </translation>
    </message>
    <message>
        <source>Use Ctrl+G to grab a Color, keys F1, F2.. select color chips</source>
        <translation>Ctrl+G capture une couleur, F1, F2.. choisissent les pastilles</translation>
    </message>
    <message>
        <source> Color </source>
        <translation> Couleur </translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Hex  Dec</source>
        <translation>Hex  Déc</translation>
    </message>
    <message>
        <source>color</source>
        <translation>couleur</translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation>C&amp;opie</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copie</translation>
    </message>
    <message>
        <source>&amp;Snap to Websafe</source>
        <translation>&amp;Websafe proche</translation>
    </message>
    <message>
        <source> WebSafe</source>
        <translation> WebSafe</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tein.</translation>
    </message>
    <message>
        <source>Satur.</source>
        <translation>Satur.</translation>
    </message>
    <message>
        <source>Light.</source>
        <translation>Lum.</translation>
    </message>
    <message>
        <source> Magnify </source>
        <translation> Loupe </translation>
    </message>
    <message>
        <source>Hi-&amp;Lite</source>
        <translation>Hi-&amp;Lite</translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation>&amp;Grille</translation>
    </message>
    <message>
        <source>Magnify</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Error loading Palettes.xml</source>
        <translation>Erreur dans Palettes.xml</translation>
    </message>
    <message>
        <source>Enter a name for the new Palette</source>
        <translation>Saisissez un nom pour la nouvelle palette</translation>
    </message>
    <message>
        <source>Enter a new name for the Palette</source>
        <translation>Saisissez un nouveau nom pour la palette</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid channel value (0 to 255)</source>
        <translation>« %1 » n&apos;est pas une valeur de canal valide (0 à 255)</translation>
    </message>
    <message>
        <source>%1 grabs a Color from any window, F1, F2.. select chips</source>
        <translation>%1 capture partout, F1, F2.. choisissent les pastilles</translation>
    </message>
    <message>
        <source>%1 grabs a Color from any window</source>
        <translation>%1 capture une couleur de toute fenêtre</translation>
    </message>
    <message>
        <source>%1 grabs a Color</source>
        <translation>%1 capture une couleur</translation>
    </message>
    <message>
        <source>Select the Tintwise window to start grabbing colors</source>
        <translation>Activez la fenêtre Tintwise pour capturer des couleurs</translation>
    </message>
    <message>
        <source>Red, hexadecimal</source>
        <translation>Rouge, hexadécimal</translation>
    </message>
    <message>
        <source>Green, hexadecimal</source>
        <translation>Vert, hexadécimal</translation>
    </message>
    <message>
        <source>Blue, hexadecimal</source>
        <translation>Bleu, hexadécimal</translation>
    </message>
    <message>
        <source>Red, decimal</source>
        <translation>Rouge, décimal</translation>
    </message>
    <message>
        <source>Green, decimal</source>
        <translation>Vert, décimal</translation>
    </message>
    <message>
        <source>Blue, decimal</source>
        <translation>Bleu, décimal</translation>
    </message>
    <message>
        <source>Color, decimal</source>
        <translation>Couleur, décimal</translation>
    </message>
    <message>
        <source>Color, hexadecimal</source>
        <translation>Couleur, hexadécimal</translation>
    </message>
    <message>
        <source>Hue, degrees</source>
        <translation>Teinte, degrés</translation>
    </message>
    <message>
        <source>Saturation, percent</source>
        <translation>Saturation, pour cent</translation>
    </message>
    <message>
        <source>Lightness, percent</source>
        <translation>Luminosité, pour cent</translation>
    </message>
    <message>
        <source>Copy decimal</source>
        <translation>Copier en décimal</translation>
    </message>
    <message>
        <source>Copy hexadecimal</source>
        <translation>Copier en hexadécimal</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Grossissement</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>degrés</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>pour cent</translation>
    </message>
    <message>
        <source>%1 panel, closed</source>
        <translation>Panneau %1, fermé</translation>
    </message>
    <message>
        <source>%1 panel, open</source>
        <translation>Panneau %1, ouvert</translation>
    </message>
    <message>
        <source>Chip %1, %2, held, current</source>
        <translation>Pastille %1, %2, fixée, actuelle</translation>
    </message>
    <message>
        <source>Chip %1, %2, held</source>
        <translation>Pastille %1, %2, fixée</translation>
    </message>
    <message>
        <source>Chip %1, %2, current</source>
        <translation>Pastille %1, %2, actuelle</translation>
    </message>
    <message>
        <source>Chip %1, free</source>
        <translation>Pastille %1, libre</translation>
    </message>
    <message>
        <source>No chip selected</source>
        <translation>Aucune pastille choisie</translation>
    </message>
    <message>
        <source>Shown color, %1</source>
        <translation>Couleur affichée, %1</translation>
    </message>
    <message>
        <source>Color name, none</source>
        <translation>Nom de couleur, aucun</translation>
    </message>
    <message>
        <source>Color name, %1</source>
        <translation>Nom de couleur, %1</translation>
    </message>
    <message>
        <source>Red part, %1</source>
        <translation>Part de rouge, %1</translation>
    </message>
    <message>
        <source>Green part, %1</source>
        <translation>Part de vert, %1</translation>
    </message>
    <message>
        <source>Blue part, %1</source>
        <translation>Part de bleu, %1</translation>
    </message>
    <message>
        <source>Color parts</source>
        <translation>Parts de couleur</translation>
    </message>
    <message>
        <source>Hi-Lite color, %1</source>
        <translation>Couleur du Hi-Lite, %1</translation>
    </message>
    <message>
        <source>Grid color, %1</source>
        <translation>Couleur de la grille, %1</translation>
    </message>
    <message>
        <source>Magnifier settings</source>
        <translation>Réglages de la loupe</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Séparateur</translation>
    </message>
    <message>
        <source>Magnifier, %1 times</source>
        <translation>Loupe, %1 fois</translation>
    </message>
    <message>
        <source>Placeholder</source>
        <translation>Espace réservé</translation>
    </message>
    <message>
        <source>The palette file %1 cannot be read, so Tintwise keeps no grabbed colour in it. Mend or remove the file; the list shows “Error loading Palettes.xml” until it reads.</source>
        <translation>Le fichier de palettes %1 ne peut pas être lu : Tintwise n&apos;y garde donc aucune couleur fixée. Réparez ou retirez le fichier ; la liste affiche « Erreur dans Palettes.xml » tant qu&apos;il est illisible.</translation>
    </message>
    <message>
        <source>Click, Return or Ctrl+G grabs the Color, Escape ends</source>
        <translation>Clic, Entrée ou Ctrl+G capture, Échap termine</translation>
    </message>
</context>
</TS>
