# bankman: a sound library built, listed, changed and extracted.
mkdir -p "$work/bankman" && cd "$work/bankman"
cp "$samples"/bankman/*.sbj .
show bankman
show bankman music +piano +strings +drums
show bankman music
# Replace piano (it moves to the end), re-add strings (a warning), take drums
# out into drums.sbj, add bass; a missing file is only warned about.
rm drums.sbj
show bankman music -+piano '-*drums' +bass +strings +nosuch
show bankman music
show ls -l drums.sbj
cd "$work"
