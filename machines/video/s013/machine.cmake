slot_machine(NUMBER 13 FAMILY video)
