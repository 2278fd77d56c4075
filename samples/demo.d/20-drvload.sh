# The loader: the sample drivers go resident in the persistent machine, with
# their options; drvstat lists them and the memory chain shows their blocks
# at the top of memory.  Sourced by scripts/demo.sh after 10-kernel.sh.
# The drivers are found along PATH, as on DOS.
export PATH="$bin/../samples:$PATH"
cp "$bin/../samples/voices.dat" "$work/"
show drvload
show drvload fmsound /port=288h /vol=90 , tempo /rate=200
show drvload voices.qdr /list=on
show drvload minimal
show drvload fmsound
show drvload -w tempo /rate=5
show drvstat
show dosrt mem
