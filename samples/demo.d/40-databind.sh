# The bundler: three text files go into a bundle library (under the upper-case
# names the DOS directory search gives them), the library is bound
# behind a small DOS program, and both forms are listed and extracted.  The
# program still starts as before: DOS loads only its image.
mkdir -p "$work/bundle/texts" "$work/bundle/from-lib" "$work/bundle/from-exe"
cp "$samples/databind/"{lyrics,notes,setlist}.txt "$work/bundle/texts/"
cp "$bin/../samples/hello.exe" "$work/bundle/"
cd "$work/bundle"
show databind a songs.dat 'texts/*.txt'
show databind l songs.dat
show databind e hello.exe songs.dat
show databind l hello.exe
show databind x songs.dat from-lib
show databind x hello.exe from-exe
show cmp texts/notes.txt from-exe/NOTES.TXT
# Extracting again asks before it overwrites; here the answers come from a pipe.
printf 'yn' | show databind x songs.dat from-lib
cd "$work"
