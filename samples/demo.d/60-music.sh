# A music data file loaded the way the kernel client library loads one: the
# section for FMSOUND is chosen, since it is the first registered driver, and
# each track goes to the first of its candidate drivers that is registered.
# Sourced by scripts/demo.sh after 20-drvload.sh.
cp "$bin/../samples/fantasia.mus" "$work/"
show dosrt music fantasia.mus
