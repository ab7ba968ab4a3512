-- One row: when the server's housekeeping last ran (milliseconds since the epoch). An instance runs
-- it only after it has updated this row, so with several instances on one database one at a time
-- runs it, and none more often than its interval.
create table APPSERVER_MANUTENCAO (
  CODIGO_MANUT   integer not null primary key,
  MOMENTO_MANUT  bigint default 0 not null
);
insert into APPSERVER_MANUTENCAO (CODIGO_MANUT, MOMENTO_MANUT) values (1, 0);
