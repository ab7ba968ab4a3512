-- The trail's purge by date deletes the rows older than a day: with this index it finds them
-- without reading the whole trail. New rows carry the time they are written, so they go to the
-- index's end.
create index IDX_AUDITORIA_MOMENTO on AUDITORIA (MOMENTO_AUDIT);
