# Run at install time: writes share/applications/sokutoku.desktop, whose command is the installed program.
# Register it for the current user with
#   install -D -m 644 <root>/share/applications/sokutoku.desktop ~/.local/share/applications/sokutoku.desktop
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(prefix MATCHES "[\r\n]")
  message(FATAL_ERROR "The installation folder must not contain a line break: ${prefix}")
endif()
set(exe "${prefix}/bin/sokutoku")
set(icon "${prefix}/share/icons/hicolor/256x256/apps/sokutoku.png")

# The command is one quoted argument: inside the quotes \ " ` and $ take a backslash and % is doubled;
# then, as for every string of the file, each backslash is doubled once more.
string(REPLACE "\\" "\\\\" cmd "${exe}")
string(REPLACE "\"" "\\\"" cmd "${cmd}")
string(REPLACE "`" "\\`" cmd "${cmd}")
string(REPLACE "$" "\\$" cmd "${cmd}")
string(REPLACE "%" "%%" cmd "${cmd}")
string(REPLACE "\\" "\\\\" cmd "${cmd}")
string(REPLACE "\\" "\\\\" iconValue "${icon}")

set(file "$ENV{DESTDIR}${prefix}/share/applications/sokutoku.desktop")
message(STATUS "Installing: ${file}")
file(WRITE "${file}" "[Desktop Entry]
Type=Application
Version=1.0
Name=Sokutoku
Name[ja]=ソクトク
GenericName=Fill-in-the-blank study
GenericName[ja]=穴埋め暗記学習
Comment=Study your own question files: the phrases in [ ] become blanks to fill in
Comment[ja]=テキストファイルの [ ] で囲んだ語句を穴埋め問題にして覚えます
Exec=\"${cmd}\"
Icon=${iconValue}
Terminal=false
Categories=Education;
StartupWMClass=sokutoku
")
