# The resident kernel: without it drvstat has nothing to list; dosrt kernel
# makes the stand-in resident in the persistent machine, once, and drvstat
# then shows its 16 empty driver slots.  Sourced by scripts/demo.sh.
show drvstat
show dosrt kernel
show dosrt kernel
show drvstat
show dosrt mem
