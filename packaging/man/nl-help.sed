# The Dutch --help's headings, as the words help2man recognises ("Usage:"
# starts the synopsis, "Options:" the OPTIONS section). Only the
# headings: the text stays Dutch.
s/^Gebruik:/Usage:/
s/^Opties:/Options:/
