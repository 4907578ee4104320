# pav_add_resources(<target> <list-file> [DEPENDS <files or targets>...])
# Implemented with platform/sys: embeds the resources named in the list into <target>.
function(pav_add_resources target list)
endfunction()
