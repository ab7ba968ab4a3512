--@ kind: scalar
--@ rows: 1
select current_timestamp from rdb$database
