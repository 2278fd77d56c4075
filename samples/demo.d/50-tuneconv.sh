# The song converter: a copy of tuneconv with its configuration beside it
# turns a song text of three songs into three MML files.  The third song has a
# fourth part and a bad n command, which are reported with their line numbers.
mkdir -p "$work/tools"
cp "$bin/tuneconv" "$samples/tuneconv/tuneconv.cfg" "$work/tools/"
cp "$samples/tuneconv/fantasia.bgm" "$work/"
show tools/tuneconv fantasia
show ls fantas01.mmd fantas02.mmd fantas03.mmd
show cat fantas01.mmd
show cat fantas03.mmd
